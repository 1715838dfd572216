#pragma once

// The program's main block: one instance per executable path, then the
// data module and the main window for the whole run. Uses the running
// QApplication when there is one (tests), else makes its own.
int RunProgram(int argc, char* argv[]);

// The single-instance step alone: true when this process may run; false
// after telling the user that a copy started from the same path runs.
bool TakeSingleInstance();

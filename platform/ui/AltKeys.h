#pragma once

class QCoreApplication;

// Alt+letter as the class library has it. A tool button of the active
// window whose caption underlines the letter is pressed, before the menu
// bar looks at the letter (the organizer's "&Find" beside the "&File"
// menu). A letter typed with Alt never reaches the type-ahead of a list
// box, a drop-down list or a grid. Installed once per application.
void InstallAltKeys(QCoreApplication* App);

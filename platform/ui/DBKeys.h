#pragma once

class QKeyEvent;

// Whether a key pressed in a text control would change its text: the
// keystrokes for which the control first asks its link to edit.
bool KeyChangesText(const QKeyEvent& Event, bool MultiLine);

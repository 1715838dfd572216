#pragma once

#include <QWidget>
#include <functional>

// Runs the event loop (blocking, so the idle hook fires) for a while.
void SpinEventLoop(int Milliseconds);
// Runs the event loop until Condition holds; false after the time is up.
bool WaitUntil(const std::function<bool()> &Condition, int Milliseconds = 2000);
// Once a modal window is on screen (from a nested exec), runs Action on it.
void WhenModalShown(std::function<void(QWidget *)> Action);

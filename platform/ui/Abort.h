#pragma once

#include <exception>

// The silent exception: it unwinds the current command and the error box
// shows nothing for it.
class EAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void Abort()
{
    throw EAbort();
}

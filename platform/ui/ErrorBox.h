#pragma once

#include <QString>
#include <exception>

// The text the error box shows for an exception's message: a full stop is
// added when the last character sorts after ".", so "Disk full" becomes
// "Disk full." while "Done!" and "Error 5 (x)" stay as they are.
QString ErrorBoxText(const QString& Message);

// The message carried by an exception (UTF-8 in what()); a generic text
// for anything that is not a std::exception.
QString ExceptionMessage(const std::exception_ptr& Error);

// True when the exception is the silent EAbort.
bool IsAbort(const std::exception_ptr& Error);

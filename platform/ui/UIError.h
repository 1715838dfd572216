#pragma once

#include <QString>
#include <stdexcept>

// A failure of the GUI layer itself (a form that cannot be created, a
// folder that cannot be made). The text is UTF-8 in what().
class EUIError : public std::runtime_error {
public:
    explicit EUIError(const QString& Message) : std::runtime_error(Message.toStdString()) { }
};

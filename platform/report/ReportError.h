#pragma once

#include <QString>
#include <stdexcept>

// A failure of the report layer, carrying its text.
class EReportError : public std::runtime_error {
public:
    explicit EReportError(const QString& Message)
        : std::runtime_error(Message.toStdString()), FMessage(Message)
    { }
    QString Message() const { return FMessage; }

private:
    QString FMessage;
};

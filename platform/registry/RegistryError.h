#pragma once

#include <QString>
#include <stdexcept>

// Raised by the registry classes; the text is what the user sees in the error box.
class ERegistryException : public std::runtime_error {
public:
    explicit ERegistryException(const QString& Message)
        : std::runtime_error(Message.toStdString()), FMessage(Message)
    { }
    const QString& Message() const noexcept { return FMessage; }

private:
    QString FMessage;
};

#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The base of every exception of the program: a text for the error box.
class Exception : public std::exception
{
public:
    explicit Exception(QString message);

    const QString &Message() const noexcept { return FMessage; }
    const char *what() const noexcept override { return FWhat.constData(); }

private:
    QString FMessage;
    QByteArray FWhat;
};

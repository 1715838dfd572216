#pragma once

#include <QString>

#include <stdexcept>

// Raised for every failure of the JPEG layer: bytes that are not a JPEG
// picture, a picture too large to accept, a file that cannot be read. The
// message is the decoder's own text where the decoder found the fault.
class EJPEGError : public std::runtime_error {
public:
    explicit EJPEGError(const QString& message);

    QString Message() const { return FMessage; }

private:
    QString FMessage;
};

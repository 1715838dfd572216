#include "platform/jpeg/JPEGError.h"

EJPEGError::EJPEGError(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message)
{ }

#include "platform/db/DBError.h"

EDatabaseError::EDatabaseError(const QString& Message)
    : std::runtime_error(Message.toStdString()), FMessage(Message)
{ }

EDBEngineError::EDBEngineError(const QString& Message, std::vector<int> Errors)
    : EDatabaseError(Message), FErrors(std::move(Errors))
{ }

EDBEngineError::EDBEngineError(const QString& Message, int ErrorCode)
    : EDatabaseError(Message), FErrors{ErrorCode}
{ }

EConvertError::EConvertError(const QString& Message)
    : std::runtime_error(Message.toStdString()), FMessage(Message)
{ }

void DatabaseError(const QString& Message)
{
    throw EDatabaseError(Message);
}

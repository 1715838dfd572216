#pragma once

#include "platform/sys/Exception.h"

#include <QString>
#include <stdexcept>
#include <vector>

// Failures of the database layer carry a text, as every other failure of the
// program does. EDBEngineError adds the engine's error codes; callers test the
// last one (9729 is a key violation and nothing else is).
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString& Message);
    QString Message() const { return FMessage; }

private:
    QString FMessage;
};

constexpr int DBIERR_KEYVIOL = 9729;  // duplicate primary or unique key
constexpr int DBIERR_ENGINE = 10000;  // other engine failures: 10000 + SQLite extended code
constexpr int DBIERR_LOCKED = 10245;  // table in use (exclusive open refused)
constexpr int DBIERR_NOTSUPPORTED = 12289;
constexpr int DBIERR_NOSUCHTABLE = 10024;  // table does not exist
constexpr int DBIERR_KEYORRECDELETED = 8708;  // the row was deleted meanwhile
constexpr int DBIERR_RECCHANGED = 10259;  // a field being edited was changed meanwhile
constexpr int DBIERR_CROSSWRITE = 12290;  // a write another database's transaction would take along
constexpr int DBIERR_TRANSLOST = 12291;  // the engine ended a transaction after an error

class EDBEngineError : public EDatabaseError {
public:
    EDBEngineError(const QString& Message, std::vector<int> Errors);
    EDBEngineError(const QString& Message, int ErrorCode);

    int ErrorCount() const { return static_cast<int>(FErrors.size()); }
    int ErrorCode(int Index) const { return FErrors.at(static_cast<size_t>(Index)); }
    // The code of the last reported error; 0 when none.
    int LastErrorCode() const { return FErrors.empty() ? 0 : FErrors.back(); }
    const std::vector<int>& Errors() const { return FErrors; }

private:
    std::vector<int> FErrors;
};

// A text that does not convert to a number, date or Boolean.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& Message);
    QString Message() const { return FMessage; }

private:
    QString FMessage;
};

[[noreturn]] void DatabaseError(const QString& Message);

#pragma once

// The databases "Local" and "Shared" of the library's table tests, each a
// folder of a temporary folder, on the program's session.

#include "platform/db/DBDatabase.h"
#include "platform/db/DBTypes.h"

#include "QVIETestSupport.h"

#include <QTemporaryDir>
#include <memory>
#include <ostream>

// Failure messages show text (the text printer of QString is the one of
// QVIETestSupport.h).

class TTable;

class TQVDBTestFolder {
public:
    TQVDBTestFolder();
    ~TQVDBTestFolder();
    TQVDBTestFolder(const TQVDBTestFolder&) = delete;
    TQVDBTestFolder& operator=(const TQVDBTestFolder&) = delete;

    QString Path(const QString& Name = QString()) const;
    TDatabase& Local() { return *FLocal; }
    TDatabase& Shared() { return *FShared; }

    // Claim(ClaimId Integer required, FileNumber String 20, Amount Float,
    // Closed Boolean), primary on ClaimId; Contact(ClaimId, ContactId, Name
    // String 30), primary on ClaimId;ContactId; Generate(TableName String 30,
    // FieldName String 30, Counter Integer required), primary on both names.
    void CreateClaimTables(const QString& DatabaseName);
    // The rows of a statement, each as its columns joined by '|' (Null empty).
    QStringList Rows(const QString& DatabaseName, const QString& SQL);
    void Exec(const QString& DatabaseName, const QString& SQL);

private:
    QTemporaryDir FRoot;
    std::unique_ptr<TDatabase> FLocal, FShared;
};

inline void PrintTo(const QStringList& Value, std::ostream* Out)
{
    *Out << "{\"" << Value.join("\", \"").toStdString() << "\"}";
}

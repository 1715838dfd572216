#include "workspace/ClaimLists.h"

#include "lib/QVAppReg.h"
#include "platform/db/DBDatabase.h"
#include "platform/db/DBQuery.h"
#include "platform/db/DBTable.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// The list rules shared by the photo and attachment pages, and the file
// steps of their add and export commands.

namespace {

// Runs Body in a transaction on Database, started only when none runs; a
// transaction started here is committed or rolled back here.
template <typename F> void InTransaction(TDatabase& Database, F Body)
{
    if (Database.InTransaction()) {
        Body();
        return;
    }
    Database.StartTransaction();
    try {
        Body();
    } catch (...) {
        Database.Rollback();
        throw;
    }
    Database.Commit();
}

void SetOrder(TQuery& Query, const TClaimListRules& Rules, int ClaimId, int Key, int Order)
{
    Query.ClearSQL();
    Query.SetSQL({QStringLiteral("UPDATE ") + Rules.TableName,
                  QStringLiteral("SET ") + Rules.OrderField + QStringLiteral(" = :NewOrder"),
                  QStringLiteral("WHERE ClaimId = :ClaimId"),
                  QStringLiteral("AND ") + Rules.KeyField + QStringLiteral(" = :Id")});
    Query.ParamByName(QStringLiteral("NewOrder")).SetAsInteger(Order);
    Query.ParamByName(QStringLiteral("ClaimId")).SetAsInteger(ClaimId);
    Query.ParamByName(QStringLiteral("Id")).SetAsInteger(Key);
    Query.ExecSQL();
}

}  // namespace

void ClaimListTransaction(TDatabase& Database, const std::function<void()>& Body)
{
    InTransaction(Database, Body);
}

const TClaimListRules& PhotoListRules()
{
    static const TClaimListRules Rules{QStringLiteral("Photo"), QStringLiteral("PhotoId"),
                                       QStringLiteral("PhotoOrder"), QStringLiteral("Photo")};
    return Rules;
}

const TClaimListRules& AttachmentListRules()
{
    static const TClaimListRules Rules{QStringLiteral("Attach"), QStringLiteral("AttachmentId"),
                                       QStringLiteral("AttachmentOrder"), QStringLiteral("Attachment")};
    return Rules;
}

void ClaimListRenumber(TTable& Table, const TClaimListRules& Rules, int ClaimId, int Order)
{
    TQuery Query;
    Query.SetDatabaseName(Table.DatabaseName());
    // Bounded to the claim: the working copy should hold no other claim,
    // but a left-over row of another must never be renumbered with it.
    Query.SetSQL({QStringLiteral("UPDATE ") + Rules.TableName,
                  QStringLiteral("SET ") + Rules.OrderField + QStringLiteral(" = ") + Rules.OrderField
                      + QStringLiteral(" - 1"),
                  QStringLiteral("WHERE ") + Rules.OrderField + QStringLiteral(" > :DeletedOrder"),
                  QStringLiteral("AND ClaimId = :ClaimId")});
    Query.ParamByName(QStringLiteral("DeletedOrder")).SetAsInteger(Order);
    Query.ParamByName(QStringLiteral("ClaimId")).SetAsInteger(ClaimId);
    Query.ExecSQL();
}

void ClaimListDelete(TTable& Table)
{
    if (Table.State() == dsInsert) {
        Table.Delete();  // only a cancel
        return;
    }
    InTransaction(Table.Database(), [&] { Table.Delete(); });
}

bool ClaimListMove(TTable& Table, const TClaimListRules& Rules, int ClaimId, bool Up)
{
    // A pending row is posted first, or dropped when it was left blank; a
    // dropped row's order must not be handed to its neighbour.
    const bool Pending = Table.State() == dsInsert;
    const int Current = Table.FieldByName(Rules.KeyField).AsInteger();
    Table.CheckBrowseMode();
    if (Pending && (Table.IsEmpty() || Table.FieldByName(Rules.KeyField).AsInteger() != Current))
        return false;
    const int N = Table.FieldByName(Rules.OrderField).AsInteger();
    if (Up && N <= 1)
        return false;
    if (!Up && Table.Eof())
        return false;
    const int A = Table.FieldByName(Rules.KeyField).AsInteger();
    if (Up) {
        Table.Prior();
    } else {
        Table.Next();
        if (Table.Eof())
            return false;  // it was the last row
    }
    const int B = Table.FieldByName(Rules.KeyField).AsInteger();
    const int Target = Up ? N - 1 : N + 1;
    TQuery Query;
    Query.SetDatabaseName(Table.DatabaseName());
    InTransaction(Table.Database(), [&] {
        SetOrder(Query, Rules, ClaimId, B, N);
        SetOrder(Query, Rules, ClaimId, A, Target);
    });
    Table.Refresh();
    Table.FindKey({ClaimId, Target});
    return true;
}

bool ClaimListLastDir(const TClaimListRules& Rules, QString& Dir)
{
    if (!AppRegistry->OpenAppKey(Rules.RegistryKey, false, true))
        return false;
    TRegKeyCloser Closer(*AppRegistry);
    Dir = AppRegistry->ReadString(QStringLiteral("LastDir"));
    return true;
}

void ClaimListSetLastDir(const TClaimListRules& Rules, const QString& FileName)
{
    if (!AppRegistry->OpenAppKey(Rules.RegistryKey, true, true))
        return;
    TRegKeyCloser Closer(*AppRegistry);
    AppRegistry->WriteString(QStringLiteral("LastDir"), QFileInfo(FileName).absolutePath());
}

bool WriteAllBytes(QIODevice& Device, const QByteArray& Bytes)
{
    qint64 Done = 0;
    while (Done < Bytes.size()) {
        const qint64 N = Device.write(Bytes.constData() + Done, Bytes.size() - Done);
        if (N <= 0)
            return false;
        Done += N;
    }
    return true;
}

QVariant FileLastWriteValue(const QString& FileName)
{
    const QFileInfo Info(FileName);
    if (!Info.exists())
        return QVariant();
    return DateTimeToValue(Info.lastModified());
}

void WriteFileReplacing(const QString& FileName, const QByteArray& Bytes)
{
    // A file the user may not write stays so, though its folder would let
    // a new file take its place.
    const QFileInfo Info(FileName);
    if (Info.exists() && !Info.isWritable())
        throw Exception("Cannot create file \"" + FileName + "\". Permission denied");
    QSaveFile F(FileName);
    if (!F.open(QIODevice::WriteOnly))
        throw Exception("Cannot create file \"" + FileName + "\". " + F.errorString());
    if (!WriteAllBytes(F, Bytes) || !F.flush() || !F.commit())
        throw Exception("Error writing file \"" + FileName + "\". " + F.errorString());
}

void SetFileLastWrite(const QString& FileName, const QVariant& Value)
{
    if (Value.isNull())
        return;
    bool Ok = false;
    const double Days = Value.toDouble(&Ok);
    // File times here run from 1601 to 30828, as the original file times did.
    if (!Ok || Days < -109205 || Days > 10575454)
        return;
    const QDateTime When = ValueToDateTime(Days);
    if (!When.isValid())
        return;
    QFile F(FileName);
    if (F.open(QIODevice::ReadWrite))
        F.setFileTime(When, QFileDevice::FileModificationTime);
}

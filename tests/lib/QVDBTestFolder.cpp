#include "QVDBTestFolder.h"

#include "platform/db/DBQuery.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"

#include <QDir>

TQVDBTestFolder::TQVDBTestFolder()
{
    Session.Reset();
    QDir(FRoot.path()).mkpath("Local");
    QDir(FRoot.path()).mkpath("Shared");
    QDir(FRoot.path()).mkpath("Private");
    Session.SetPrivateDir(Path("Private"));
    FLocal = std::make_unique<TDatabase>("Local");
    FLocal->SetParamValue("PATH", Path("Local"));
    FShared = std::make_unique<TDatabase>("Shared");
    FShared->SetParamValue("PATH", Path("Shared"));
    FShared->Open();
    FLocal->Open();
}

TQVDBTestFolder::~TQVDBTestFolder()
{
    FLocal.reset();
    FShared.reset();
    Session.Reset();
}

QString TQVDBTestFolder::Path(const QString& Name) const
{
    return Name.isEmpty() ? FRoot.path() : QDir(FRoot.path()).filePath(Name);
}

void TQVDBTestFolder::CreateClaimTables(const QString& DatabaseName)
{
    TTable Claim;
    Claim.SetDatabaseName(DatabaseName);
    Claim.SetTableName("Claim");
    Claim.FieldDefs().Add("ClaimId", ftInteger, 0, true);
    Claim.FieldDefs().Add("FileNumber", ftString, 20);
    Claim.FieldDefs().Add("Amount", ftFloat);
    Claim.FieldDefs().Add("Closed", ftBoolean);
    Claim.IndexDefs().Add("", "ClaimId", ixPrimary | ixUnique);
    Claim.CreateTable();

    TTable Contact;
    Contact.SetDatabaseName(DatabaseName);
    Contact.SetTableName("Contact");
    Contact.FieldDefs().Add("ClaimId", ftInteger, 0, true);
    Contact.FieldDefs().Add("ContactId", ftInteger, 0, true);
    Contact.FieldDefs().Add("Name", ftString, 30);
    Contact.IndexDefs().Add("", "ClaimId;ContactId", ixPrimary | ixUnique);
    Contact.CreateTable();

    TTable Generate;
    Generate.SetDatabaseName(DatabaseName);
    Generate.SetTableName("Generate");
    Generate.FieldDefs().Add("TableName", ftString, 30);
    Generate.FieldDefs().Add("FieldName", ftString, 30);
    Generate.FieldDefs().Add("Counter", ftInteger, 0, true);
    Generate.IndexDefs().Add("", "TableName;FieldName", ixPrimary | ixUnique);
    Generate.CreateTable();
}

QStringList TQVDBTestFolder::Rows(const QString& DatabaseName, const QString& SQL)
{
    TQuery Query;
    Query.SetDatabaseName(DatabaseName);
    Query.SetSQL(SQL);
    Query.Open();
    QStringList Rows;
    for (Query.First(); !Query.Eof(); Query.Next()) {
        QStringList Columns;
        for (int I = 0; I < Query.FieldCount(); ++I)
            Columns << Query.Fields(I).AsString();
        Rows << Columns.join('|');
    }
    return Rows;
}

void TQVDBTestFolder::Exec(const QString& DatabaseName, const QString& SQL)
{
    TQuery Query;
    Query.SetDatabaseName(DatabaseName);
    Query.SetSQL(SQL);
    Query.ExecSQL();
}

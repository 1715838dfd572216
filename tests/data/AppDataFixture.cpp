#include "AppDataFixture.h"

#include "lib/QVAppSes.h"
#include "platform/db/DBDatabase.h"

#include <QDir>
#include <sqlite3.h>
#include <stdexcept>

void TAppDataTest::SetUp()
{
    ASSERT_TRUE(FoldersValid());
    EnterFolders();
    AppDataErrorHandler = [this](const QString& M) { Errors << M; };
}

void TAppDataTest::TearDown()
{
    LeaveFolders();
}

TAppDataModule& TAppDataTest::Start()
{
    Stop();
    InitializeAppSession();
    AppDataModule = std::make_unique<TAppDataModule>();
    return *AppDataModule;
}

void TAppDataTest::Stop()
{
    AppDataModule.reset();
    Session.Reset();
}

int TAppDataTest::Count(const QString& DatabaseName, const QString& TableName, const QString& Where)
{
    TQuery Q;
    Q.SetSQL("SELECT COUNT(*) AS N FROM \":" + DatabaseName + ":" + TableName + "\""
             + (Where.isEmpty() ? QString() : " WHERE " + Where));
    Q.Open();
    return Q.FieldByName("N").AsInteger();
}

QStringList TAppDataTest::Columns(const QString& DatabaseName, const QString& TableName)
{
    TTable T;
    T.SetDatabaseName(DatabaseName);
    T.SetTableName(TableName);
    T.UpdateFieldDefs();
    QStringList Names;
    for (const TFieldDef& D : T.FieldDefs())
        Names << D.Name;
    return Names;
}

void TAppDataTest::Exec(const QString& DatabaseName, const QString& SQL)
{
    Session.DatabaseByName(DatabaseName).Execute(SQL);
}

QVariant TAppDataTest::Value(const QString& DatabaseName, const QString& SQL)
{
    TQuery Q;
    Q.SetDatabaseName(DatabaseName);
    Q.SetSQL(SQL);
    Q.Open();
    return Q.IsEmpty() ? QVariant() : Q.Fields(0).Value();
}

void TAppDataTest::AppendRow(const QString& DatabaseName, const QString& TableName, const QVariantMap& Values)
{
    TTable T;
    T.SetDatabaseName(DatabaseName);
    T.SetTableName(TableName);
    T.Open();
    T.Append();
    for (auto It = Values.begin(); It != Values.end(); ++It)
        T.FieldByName(It.key()).SetValue(It.value());
    T.Post();
}

void TAppDataTest::AddClaim(const QString& DatabaseName, int ClaimId, const QString& Marker, int Contacts,
                            int Activities, int Photos, int PhotoBytes)
{
    TDatabase& Db = Session.DatabaseByName(DatabaseName);
    Db.StartTransaction();
    AppendRow(DatabaseName, "Claim",
              {{"ClaimId", ClaimId},
               {"FileNumber", Marker},
               {"LastName", "Insured " + Marker},
               {"Accessed", false}});
    for (int C = 0; C < Contacts; ++C) {
        AppendRow(DatabaseName, "Contact",
                  {{"ClaimId", ClaimId}, {"ContactId", C}, {"ContactLastName", Marker}});
        AppendRow(
            DatabaseName, "CntctLoc",
            {{"ClaimId", ClaimId}, {"ContactId", C}, {"ContactLocationId", 0}, {"CLocDescription", Marker}});
    }
    for (int A = 0; A < Activities; ++A)
        AppendRow(DatabaseName, "Activity",
                  {{"ClaimId", ClaimId},
                   {"ActivityId", 1000 * ClaimId + A},
                   {"ActivityDescription", Marker},
                   {"ActivityDateTime", 45000.5 + A}});
    for (int P = 0; P < Photos; ++P)
        AppendRow(DatabaseName, "Photo",
                  {{"ClaimId", ClaimId},
                   {"PhotoId", 1000 * ClaimId + P},
                   {"PhotoOrder", P + 1},
                   {"Photo", QByteArray(PhotoBytes, char('a' + P % 26))},
                   {"PhotoTakenBy", Marker}});
    AppendRow(DatabaseName, "Attach",
              {{"ClaimId", ClaimId},
               {"AttachmentId", 1000 * ClaimId},
               {"AttachmentOrder", 1},
               {"AttachmentFileName", Marker + ".txt"},
               {"Attachment", QByteArray("bytes")}});
    Db.Commit();
}

QStringList RawQuery(const QString& FileName, const QString& SQL)
{
    sqlite3* Db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(FileName).constData(), &Db, SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK) {
        sqlite3_close(Db);
        throw std::runtime_error("cannot open " + FileName.toStdString());
    }
    sqlite3_stmt* St = nullptr;
    QStringList Out;
    int Rc = sqlite3_prepare_v2(Db, SQL.toUtf8().constData(), -1, &St, nullptr);
    while (Rc == SQLITE_OK && (Rc = sqlite3_step(St)) == SQLITE_ROW) {
        QStringList Row;
        for (int I = 0; I < sqlite3_column_count(St); ++I)
            Row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(St, I)));
        Out << Row.join('|');
        Rc = SQLITE_OK;
    }
    const QString Error = QString::fromUtf8(sqlite3_errmsg(Db));
    sqlite3_finalize(St);
    sqlite3_close(Db);
    if (Rc != SQLITE_DONE && Rc != SQLITE_OK)
        throw std::runtime_error(Error.toStdString());
    return Out;
}

void RawExec(const QString& FileName, const QString& SQL)
{
    sqlite3* Db = nullptr;
    sqlite3_open_v2(QFile::encodeName(FileName).constData(), &Db, SQLITE_OPEN_READWRITE, nullptr);
    char* Msg = nullptr;
    const int Rc = sqlite3_exec(Db, SQL.toUtf8().constData(), nullptr, nullptr, &Msg);
    const std::string Error = Msg ? Msg : "";
    sqlite3_free(Msg);
    sqlite3_close(Db);
    if (Rc != SQLITE_OK)
        throw std::runtime_error(Error);
}

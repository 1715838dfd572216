#include "ClaimFixture.h"

#include "lib/QVForm.h"
#include "platform/db/DBDatabase.h"
#include "platform/db/DBQuery.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"
#include "platform/ui/Action.h"
#include "workspace/Claim.h"
#include "workspace/Organize.h"

#include <QCoreApplication>

void TClaimTest::SetUp()
{
    TWorkspaceTest::SetUp();
    Clock = std::make_unique<TClockOverride>(Start());
    StartData();
    WriteNormalShutdownInteger(1);
}

void TClaimTest::TearDown()
{
    TWorkspaceTest::TearDown();
    Clock.reset();
}

TClaimForm* TClaimTest::ClaimWindow() const
{
    if (!Main)
        return nullptr;
    for (QWidget* W : MDIChildren(Main.get()))
        if (auto* C = dynamic_cast<TClaimForm*>(W); C && !C->Released())
            return C;
    return nullptr;
}

TClaimForm* TClaimTest::EditClaim(int ClaimId)
{
    if (!Main)
        StartMain();
    TOrganizerForm* O = Organizer();
    if (!O)
        return nullptr;
    O->ClaimTable->Refresh();
    if (!O->ClaimTable->Locate(QStringLiteral("ClaimId"), ClaimId)) {
        ADD_FAILURE() << "no claim " << ClaimId << " in the organizer";
        return nullptr;
    }
    O->ClaimOpenAction->Update();
    O->ClaimOpenAction->Execute();
    return ClaimWindow();
}

TClaimForm* TClaimTest::EditClaimRenamed(int ClaimId, const QString& LastName)
{
    TClaimForm* C = EditClaim(ClaimId);
    if (!C)
        return nullptr;
    C->ClaimTable->Edit();
    C->ClaimTable->FieldByName(QStringLiteral("LastName")).SetAsString(LastName);
    return C;
}

TClaimForm* TClaimTest::NewClaim()
{
    if (!Main)
        StartMain();
    if (!Organizer())
        return nullptr;
    Organizer()->ClaimNewAction->Execute();
    return ClaimWindow();
}

void TClaimTest::ServeReleases()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QVariant TClaimTest::Value(const QString& DatabaseName, const QString& SQL)
{
    TQuery Q;
    Q.SetDatabaseName(DatabaseName);
    Q.SetSQL(SQL);
    Q.Open();
    return Q.IsEmpty() ? QVariant() : Q.Fields(0).Value();
}

QString TClaimTest::SharedLastName(int ClaimId)
{
    return Value("Shared", QStringLiteral("SELECT LastName FROM Claim WHERE ClaimId = %1").arg(ClaimId))
        .toString();
}

int TClaimTest::Count(const QString& DatabaseName, const QString& Table)
{
    return Value(DatabaseName, QStringLiteral("SELECT COUNT(*) FROM ") + Table).toInt();
}

void TClaimTest::Exec(const QString& DatabaseName, const QString& SQL)
{
    Session.DatabaseByName(DatabaseName).Execute(SQL);
}

void TClaimTest::AddRow(const QString& DatabaseName, const QString& Table, const QVariantMap& Values)
{
    TTable T;
    T.SetDatabaseName(DatabaseName);
    T.SetTableName(Table);
    T.Open();
    T.Append();
    for (auto It = Values.begin(); It != Values.end(); ++It) {
        TField& F = T.FieldByName(It.key());
        if (It.value().typeId() == QMetaType::Double
            && (F.DataType() == ftDate || F.DataType() == ftTime || F.DataType() == ftDateTime))
            F.SetAsDateTime(It.value().toDouble());
        else
            F.SetValue(It.value());
    }
    T.Post();
}

void TClaimTest::SetSettings(const QVariantMap& Values)
{
    TTable T;
    T.SetDatabaseName(QStringLiteral("Local"));
    T.SetTableName(QStringLiteral("App"));
    T.Open();
    T.Edit();
    for (auto It = Values.begin(); It != Values.end(); ++It)
        T.FieldByName(It.key()).SetValue(It.value());
    T.Post();
}

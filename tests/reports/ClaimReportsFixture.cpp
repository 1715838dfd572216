#include "ClaimReportsFixture.h"

#include "data/AppData.h"
#include "lib/QVAppReg.h"
#include "lib/QVAppSes.h"
#include "platform/db/DBDatabase.h"
#include "platform/db/DBQuery.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"
#include "platform/ui/Application.h"

void TClaimReportsTest::SetUp()
{
    ASSERT_TRUE(FoldersValid());
    SavedSettings = FormatSettings;
    FormatSettings = TFormatSettings();
    FormatSettings.ShortDateFormat = QStringLiteral("M/d/yyyy");
    Clock = std::make_unique<TClockOverride>(Now);
    EnterFolders();
    InitializeAppSession();
    SetProgramNames();
    AppDataErrorHandler = [this](const QString& M) { DataErrors << M; };
    AppDataModule = std::make_unique<TAppDataModule>();
    ASSERT_TRUE(DataErrors.isEmpty()) << DataErrors.join('\n').toStdString();
}

void TClaimReportsTest::TearDown()
{
    LeaveFolders();
    Clock.reset();
    FormatSettings = SavedSettings;
}

double TClaimReportsTest::At(int Year, int Month, int Day, int Hour, int Minute)
{
    return DateTimeToValue(QDateTime(QDate(Year, Month, Day), QTime(Hour, Minute)));
}

void TClaimReportsTest::AddClaim(const QString& DatabaseName, int ClaimId, const QVariantMap& Values)
{
    TTable T;
    T.SetDatabaseName(DatabaseName);
    T.SetTableName(QStringLiteral("Claim"));
    T.Open();
    T.Append();
    T.FieldByName(QStringLiteral("ClaimId")).SetAsInteger(ClaimId);
    T.FieldByName(QStringLiteral("FileNumber")).SetAsString(QStringLiteral("F%1").arg(ClaimId));
    for (auto It = Values.begin(); It != Values.end(); ++It) {
        TField& F = T.FieldByName(It.key());
        if (It.value().isNull())
            F.Clear();
        else if (It.value().typeId() == QMetaType::Double
                 && (F.DataType() == ftDate || F.DataType() == ftDateTime || F.DataType() == ftTime))
            F.SetAsDateTime(It.value().toDouble());
        else
            F.SetValue(It.value());
    }
    T.Post();
}

void TClaimReportsTest::AddActivity(const QString& DatabaseName, int ClaimId, int ActivityId, double At,
                                    const QString& Text)
{
    TTable T;
    T.SetDatabaseName(DatabaseName);
    T.SetTableName(QStringLiteral("Activity"));
    T.Open();
    T.Append();
    T.FieldByName(QStringLiteral("ClaimId")).SetAsInteger(ClaimId);
    T.FieldByName(QStringLiteral("ActivityId")).SetAsInteger(ActivityId);
    T.FieldByName(QStringLiteral("ActivityDateTime")).SetAsDateTime(At);
    T.FieldByName(QStringLiteral("ActivityDescription")).SetAsString(Text);
    T.Post();
}

void TClaimReportsTest::Exec(const QString& DatabaseName, const QStringList& Statements)
{
    TDatabase& Db = Session.FindDatabase(DatabaseName) ? *Session.FindDatabase(DatabaseName)
                                                       : Session.OpenDatabase(DatabaseName);
    Db.StartTransaction();
    for (const QString& S : Statements) {
        TQuery Q;
        Q.SetDatabaseName(DatabaseName);
        Q.SetSQL(S);
        Q.ExecSQL();
    }
    Db.Commit();
}

#include "platform/report/Report.h"
#include "platform/report/ReportCapture.h"

TReportDocument Capture(TppReport& Report)
{
    TReportCapture C;
    Report.Print();
    EXPECT_EQ(C.Documents.size(), 1u);
    return C.Documents.empty() ? TReportDocument() : C.Last();
}

QString Dump(const TReportDocument& Document)
{
    QString S;
    for (const TReportPage& P : Document.Pages) {
        S += QStringLiteral("--- page %1\n").arg(P.PageNo);
        for (const TDrawItem& I : P.Items)
            if (I.Kind == dkText || I.Kind == dkGlyph)
                S += QStringLiteral("%1 @%2,%3 [%4] %5\n")
                         .arg(I.ComponentName)
                         .arg(I.Rect.Left / 1000.0)
                         .arg(I.Rect.Top / 1000.0)
                         .arg(I.Kind == dkGlyph ? QString::number(I.GlyphCode) : QString())
                         .arg(I.Text);
    }
    return S;
}

QStringList TextsOf(const TReportDocument& Document, const QString& ComponentName)
{
    QStringList L;
    for (const auto& [Page, Item] : Document.ItemsOf(ComponentName))
        L << Item->Text;
    return L;
}

bool PageHasText(const TReportDocument& Document, int PageNo, const QString& Text)
{
    if (PageNo < 1 || PageNo > Document.PageCount())
        return false;
    for (const TDrawItem& I : Document.Pages[static_cast<size_t>(PageNo - 1)].Items)
        if (I.Kind == dkText && I.Text == Text)
            return true;
    return false;
}

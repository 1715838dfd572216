#include "ClaimReportsFixture.h"
#include "ReportsFixture.h"

#include "platform/sys/FormatSettings.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPainter.h"
#include "reports/ActivityRpt.h"
#include "reports/AptRpt.h"
#include "reports/StatusRpt.h"

#include <QRegularExpression>
#include <set>

// Claims from outside that no adjuster would type: thousands of entries,
// memos of megabytes, one word longer than a line. Every page keeps its
// heading, nothing is drawn off the paper or into the bottom margin, and
// no line of text is lost.

namespace {

class HostileClaimPagesTest : public TClaimReportsTest {
protected:
    TFormatSettingsOverride Regional{TFormatSettings::USDefaults()};

    // Every item lies on its paper, above the bottom margin.
    static void ExpectOnThePaper(const TReportDocument& D, TMicrons BottomMargin)
    {
        for (const TReportPage& P : D.Pages)
            for (const TDrawItem& I : P.Items) {
                ASSERT_GE(I.Rect.Left, 0) << I.ComponentName.toStdString() << " page " << P.PageNo;
                ASSERT_GE(I.Rect.Top, 0) << I.ComponentName.toStdString() << " page " << P.PageNo;
                ASSERT_LE(I.Rect.Left + I.Rect.Width, D.PaperWidth) << I.ComponentName.toStdString();
                ASSERT_LE(I.Rect.Bottom(), D.PaperHeight - BottomMargin)
                    << I.ComponentName.toStdString() << " page " << P.PageNo << " of " << D.PageCount();
            }
    }
    static int PagesWith(const TReportDocument& D, const QString& Component)
    {
        std::set<int> Pages;
        for (const auto& [Page, Item] : D.ItemsOf(Component))
            Pages.insert(Page);
        return static_cast<int>(Pages.size());
    }
};

}  // namespace

TEST_F(HostileClaimPagesTest, ActivitySheetOfThousandsOfEntriesAndHugeMemos)
{
    const QString Word(3000, QChar('W'));  // one word far longer than a line
    QStringList Big;
    for (int L = 0; L < 3000; ++L)
        Big << QStringLiteral("salvage line %1").arg(L);
    AddClaim("Local", 7,
             {{"FirstName", "Ann"},
              {"LastName", "Lee"},
              {"Salvage", true},
              {"SalvageDescription", Big.join("\r\n")},
              {"Subrogation", true},
              {"SubrogationDescription", Word}});
    QStringList Rows;
    for (int I = 1; I <= 5000; ++I)
        Rows << QStringLiteral(
                    "INSERT INTO Activity (ClaimId, ActivityId, ActivityDateTime, ActivityDescription) "
                    "VALUES (7, %1, %2, '%3')")
                    .arg(I)
                    .arg(At(2026, 1, 1, 8) + I / 1440.0, 0, 'f', 8)
                    .arg(I % 500 == 0 ? Word : QStringLiteral("entry %1").arg(I));
    Exec("Local", Rows);
    auto F = TReportForm::Create<TActivityReportForm>(nullptr);
    const TReportDocument D = Capture(F->ActivityReport);
    ASSERT_GT(D.PageCount(), 100);
    ExpectOnThePaper(D, MM(12.7));
    for (const char* C : {"TitleLabel", "DateTimeHeading", "ActivityHeading"})
        EXPECT_EQ(PagesWith(D, QLatin1String(C)), D.PageCount()) << C;
    const QStringList Entries = TextsOf(D, "ActivityDescriptionMemo");
    EXPECT_EQ(Entries.filter(QRegularExpression("^entry \\d+$")).size(), 5000 - 10);
    EXPECT_EQ(Entries.filter(QRegularExpression("^W+$")).join(QString()).size(), 10 * Word.size());
    EXPECT_EQ(TextsOf(D, "SalvageDescriptionMemo").size(), 3000) << "the summary goes on over pages";
    EXPECT_EQ(TextsOf(D, "SubrogationDescriptionMemo").join(QString()), Word);
}

TEST_F(HostileClaimPagesTest, StatusReportWithHugeCommentsAndEntries)
{
    QStringList Big;
    for (int L = 0; L < 2000; ++L)
        Big << QStringLiteral("comment %1").arg(L);
    AddClaim("Local", 7, {{"LastName", "Lee"}, {"StatusComments", Big.join('\n')}});
    QStringList Rows;
    for (int I = 1; I <= 2000; ++I)
        Rows << QStringLiteral(
                    "INSERT INTO Activity (ClaimId, ActivityId, ActivityDateTime, ActivityDescription) "
                    "VALUES (7, %1, %2, 'entry %1')")
                    .arg(I)
                    .arg(At(2026, 1, 1, 8) + I / 1440.0, 0, 'f', 8);
    Exec("Local", Rows);
    auto F = TReportForm::Create<TStatusReportForm>(nullptr);
    const TReportDocument D = Capture(F->StatusReport);
    ASSERT_GT(D.PageCount(), 50);
    ExpectOnThePaper(D, MM(12.7));
    EXPECT_EQ(TextsOf(D, "ActivityDescriptionMemo").size(), 2000);
    EXPECT_EQ(TextsOf(D, "StatusCommentsMemo").size(), 2000);
}

// The PDF read back page by page holds every recorded line of that page,
// whatever the memos carry: tabs, control characters, right-to-left text,
// characters the font lacks, one word longer than a line.
TEST_F(HostileClaimPagesTest, PDFPagesHoldTheRecordedLines)
{
    const QString Odd = QString::fromUtf8("Ctl\x01\x02\x1b end\tTab\tstop \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D "
                                          "\xE4\xBF\x9D\xE9\x99\xBA \xF0\x9F\x98\x80 e\xCC\x81 ")
        + QString(400, QChar('Z'));
    AddClaim("Local", 7, {{"FirstName", "Ann"}, {"LastName", "Lee"}, {"SalvageDescription", Odd}});
    QStringList Rows;
    for (int I = 1; I <= 120; ++I)
        Rows << QStringLiteral(
                    "INSERT INTO Activity (ClaimId, ActivityId, ActivityDateTime, ActivityDescription) "
                    "VALUES (7, %1, %2, '%3')")
                    .arg(I)
                    .arg(At(2026, 3, 8, 1) + I / 96.0, 0, 'f', 8)
                    .arg(I % 7 ? QStringLiteral("Called the insured about the roof, entry %1 of the log, "
                                                "and left a message with the contractor")
                                     .arg(I)
                               : Odd);
    Exec("Local", Rows);
    auto F = TReportForm::Create<TActivityReportForm>(nullptr);
    const TReportDocument D = Capture(F->ActivityReport);
    ASSERT_GT(D.PageCount(), 2);
    const QString File = Dir.filePath("activity.pdf");
    WriteReportPDF(D, File);
    // Letters, digits and punctuation in composed form: what a reader
    // compares (a character no installed font holds is left out of both).
    auto Bare = [](const QString& S) {
        QString Out;
        for (QChar C : S.normalized(QString::NormalizationForm_C))
            if (C.isLetterOrNumber() || C.isPunct())
                Out += C;
        return Out;
    };
    for (const TReportPage& P : D.Pages) {
        const QString Page = Bare(RunTool(
            "pdftotext", {"-f", QString::number(P.PageNo), "-l", QString::number(P.PageNo), File, "-"}));
        ASSERT_FALSE(Page.isEmpty());
        for (const TDrawItem& I : P.Items)
            if (I.Kind == dkText && !Bare(I.Text).isEmpty())
                EXPECT_TRUE(Page.contains(Bare(I.Text)))
                    << "page " << P.PageNo << " " << I.ComponentName.toStdString() << ": "
                    << I.Text.toStdString();
    }
}

// A day of more appointments than a page holds: a day that does not fit
// moves to a new page once, the long day then runs over pages, each page
// with its heading, and every appointment is listed once.
TEST_F(HostileClaimPagesTest, AppointmentDayTallerThanAPage)
{
    QStringList Rows;
    int Id = 0;
    auto Add = [&](double When) {
        ++Id;
        Rows << QStringLiteral(
                    "INSERT INTO Claim (ClaimId, FileNumber, LastName, DateTimeAppointment, LossCity, "
                    "LossState) VALUES (%1, 'F%1', 'Lee', %2, 'Waco', 'TX')")
                    .arg(Id)
                    .arg(When, 0, 'f', 8);
    };
    for (int I = 0; I < 12; ++I)
        Add(At(2026, 3, 7, 8) + I / 96.0);
    for (int I = 0; I < 150; ++I)
        Add(At(2026, 3, 8) + I / 200.0);  // the day the clocks change, from midnight
    Add(At(2026, 3, 9));
    Exec("Shared", Rows);
    auto F = TReportForm::Create<TAptReportForm>(nullptr);
    F->SetAppointmentRange(false, At(2026, 3, 7), At(2026, 3, 10));
    const TReportDocument D = Capture(F->Report);
    ASSERT_GT(D.PageCount(), 3);
    ExpectOnThePaper(D, MM(12.7));
    EXPECT_EQ(PagesWith(D, "TitleLabel"), D.PageCount());
    EXPECT_EQ(TextsOf(D, "FileNumberText").size(), 163);
    EXPECT_EQ(TextsOf(D, "FileNumberText").removeDuplicates(), 0);
    const QStringList Days = TextsOf(D, "DateAppointmentText");
    EXPECT_EQ(Days.first(), "03/07/26 Sat");
    EXPECT_TRUE(Days.contains("03/08/26 Sun"));
    EXPECT_EQ(Days.last(), "03/09/26 Mon");
    EXPECT_EQ(TextsOf(D, "TimeText").value(12), "12:00 AM");
}

#include "ClaimReportsFixture.h"
#include "ReportsFixture.h"

#include "platform/sys/FormatSettings.h"
#include "platform/report/Report.h"
#include "reports/ActivityRpt.h"
#include "reports/ProgressRpt.h"
#include "reports/ProofRpt.h"

#include <QFileInfo>
#include <QRegularExpression>

// One PDF of each orientation, read back with poppler's tools.

namespace {

class ReportPDFsTest : public TClaimReportsTest {
protected:
    TFormatSettingsOverride Regional{TFormatSettings::USDefaults()};

    QString WritePDF(TppReport& Report, const QString& Name)
    {
        const QString File = Dir.path() + "/" + Name;
        Report.DeviceType = dtPDF;
        Report.PDFFileName = File;
        Report.Print();
        EXPECT_TRUE(QFileInfo(File).size() > 0) << Name.toStdString();
        return File;
    }
    static QString Layout(const QString& File) { return RunTool("pdftotext", {"-layout", File, "-"}); }
    static QString Info(const QString& File) { return RunTool("pdfinfo", {File}); }
};

}  // namespace

TEST_F(ReportPDFsTest, ActivitySheetAndProofArePortraitLetter)
{
    AddClaim(
        "Local", 7,
        {{"FirstName", "Ann"}, {"LastName", "Lee"}, {"FinalBldOth", 900.0}, {"OtherPayee", "Roofing Co"}});
    for (int I = 1; I <= 40; ++I)
        AddActivity("Local", 7, I, At(2026, 6, 1, 8) + I / 24.0,
                    QStringLiteral("Called about the roof %1").arg(I));
    auto F = TReportForm::Create<TActivityReportForm>(nullptr);
    F->ShowPayment = true;
    const QString Sheet = WritePDF(F->ActivityReport, "activity.pdf");
    const QString SheetInfo = Info(Sheet);
    EXPECT_TRUE(SheetInfo.contains(QRegularExpression("Page size:\\s+612 x 792 pts \\(letter\\)")))
        << SheetInfo.toStdString();
    EXPECT_TRUE(SheetInfo.contains(QRegularExpression("Pages:\\s+2\\n"))) << SheetInfo.toStdString();
    const QString SheetText = Layout(Sheet);
    for (const char* T : {"File Activity Sheet", "Ann Lee", "6/1/26 9:00:00 AM", "Called about the roof 40",
                          "Suggested Payments:", "$900.00", "Roofing Co"})
        EXPECT_TRUE(SheetText.contains(QLatin1String(T))) << T << "\n" << SheetText.toStdString();
    EXPECT_EQ(SheetText.count("File Activity Sheet"), 2) << "the page header on both pages";

    const QString Proof = WritePDF(TReportForm::Create<TProofReportForm>(nullptr)->ProofReport, "proof.pdf");
    const QString ProofText = Layout(Proof).simplified();
    EXPECT_TRUE(ProofText.contains("by the above indicated policy of insurance you insured"));
    EXPECT_TRUE(ProofText.contains("insurance company is not a waiver of any of its rights."));
    EXPECT_TRUE(Info(Proof).contains(QRegularExpression("Pages:\\s+1\\n")));
}

TEST_F(ReportPDFsTest, ProgressReportIsLandscapeLetter)
{
    for (int I = 1; I <= 3; ++I)
        AddClaim(
            "Shared", I,
            {{"DateTimeAssigned", At(2026, 6, 15) - 10 * I}, {"LastName", QStringLiteral("Ng %1").arg(I)}});
    const QString File
        = WritePDF(TReportForm::Create<TProgressReportForm>(nullptr)->ProgressReport, "progress.pdf");
    const QString I = Info(File);
    EXPECT_TRUE(I.contains(QRegularExpression("Page size:\\s+792 x 612 pts \\(letter\\)")))
        << I.toStdString();
    const QString Text = Layout(File);
    for (const char* T : {"Progress Report", "Till Status", "Ng 3", "Open Claims", "6/15/2026 10:30:00 AM"})
        EXPECT_TRUE(Text.contains(QLatin1String(T))) << T << "\n" << Text.toStdString();
    // Oldest assignment first: 30, 20 and 10 days.
    const qsizetype A = Text.indexOf("Ng 3"), B = Text.indexOf("Ng 2"), C = Text.indexOf("Ng 1");
    EXPECT_TRUE(A < B && B < C);
}

#include "workspace/Organize.h"

#include "platform/db/DBTable.h"
#include "platform/sys/AnsiCodePage.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MDIFrame.h"
#include "platform/ui/MessageDlg.h"
#include "workspace/MapExport.h"
#include "workspace/OrganizeList.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSaveFile>
#include <cmath>

// The loss addresses of claims as a text file for a mapping program.

namespace {

// More at once and the mapping program refuses the file.
constexpr int MaxMapClaims = 50;

// A value of a line: no commas, so the only ones are the separators, and
// no line breaks, so one claim stays one line.
QString StripCommas(const QString& Text)
{
    QString Result;
    Result.reserve(Text.size());
    for (const QChar C : Text) {
        if (C == u',')
            continue;
        Result.append(C == u'\r' || C == u'\n' ? QChar(u' ') : C);
    }
    return Result;
}

// Writes through a temporary file beside the target, which takes the
// target's place only once complete: a refusal or a failure leaves an
// earlier file of that name as it was. In a folder where no temporary file
// can be made, a file that may be written is written in place.
class TMapFile {
public:
    explicit TMapFile(const QString& FileName) : FFile(FileName), FFileName(FileName)
    {
        FFile.setDirectWriteFallback(true);
        // Unbuffered: a write cut short (a full disk) shows in what write
        // returns, where a buffered one may pass unnoticed until too late.
        if (FileName.isEmpty() || !FFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw Exception(QStringLiteral("Cannot create file ") + FileName);
    }

    void WriteLine(TDataSet& T, bool TrailingComma)
    {
        auto Value = [&](const char* Name) { return T.FieldByName(QLatin1String(Name)).AsString(); };
        const QString Line = StripCommas(Value("FirstName") + u' ' + Value("LastName")) + QStringLiteral(", ")
            + StripCommas(Value("LossAddress1")) + QStringLiteral(", ") + StripCommas(Value("LossCity"))
            + QStringLiteral(", ") + StripCommas(Value("LossState")) + QStringLiteral(", ")
            + StripCommas(Value("LossPostalCode"))
            + (TrailingComma ? QStringLiteral(",\r\n") : QStringLiteral("\r\n"));
        const QByteArray Bytes = StringToAnsi(Line);
        if (FFile.write(Bytes) != Bytes.size())
            Fail();
    }

    void Commit()
    {
        if (!FFile.commit())
            Fail();
    }

private:
    [[noreturn]] void Fail() const
    {
        // A write cut short sets no error of its own.
        throw Exception(QStringLiteral("Cannot write file ") + FFileName
                        + (FFile.error() == QFileDevice::NoError
                               ? QString()
                               : QStringLiteral(": ") + FFile.errorString()));
    }

    QSaveFile FFile;
    QString FFileName;
};

}  // namespace

void TOrganizerForm::MapExportActionExecute()
{
    // Without a selection the line is of the claim the list shows now.
    const std::optional<int> Current = ShownClaimId(*ClaimTable);
    auto Dialog = MakeForm<TMapExportForm>(nullptr);
    if (Dialog->ShowModal() != mrOk)
        return;
    TMapFile File(Dialog->FilenameEdit->text());
    TTable& T = *ClaimTable;
    int N = 0;
    bool Refused = false;
    if (Dialog->SelectedRadioButton->isChecked()) {
        TBookmarkList& Selected = ClaimDBGrid->SelectedRows();
        if (Selected.Count() > MaxMapClaims) {
            MessageDlg(QStringLiteral("You can only export a maximum of 50 claims at a time."), mtError,
                       {mbOK});
            Refused = true;
        } else if (Selected.Count() > 0) {
            TListWalk Walk(T);
            for (const TBookmark& B : SelectedClaims(T, Selected)) {
                if (!GotoSelectedClaim(T, B))
                    continue;
                File.WriteLine(T, true);
                ++N;
            }
        } else if (Current && GotoClaim(T, *Current)) {
            File.WriteLine(T, true);
            N = 1;
        }
    } else {
        TListWalk Walk(T);
        const double Day = std::trunc(Dialog->PickedDateTime());
        TField& Appointment = T.FieldByName(QStringLiteral("DateTimeAppointment"));
        for (T.First(); !T.Eof(); T.Next()) {
            if (Appointment.IsNull() || std::trunc(Appointment.AsDateTime()) != Day)
                continue;
            File.WriteLine(T, false);
            ++N;
        }
    }
    if (!Refused)
        File.Commit();
    MessageDlg(QStringLiteral("Exported ") + QString::number(N) + QStringLiteral(" addresses."),
               mtInformation, {mbOK});
}

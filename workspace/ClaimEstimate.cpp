#include "workspace/Claim.h"

#include "exchange/BCSInterface.h"
#include "platform/db/DBField.h"
#include "platform/db/DBTable.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageDlg.h"

#include <QFile>
#include <QPushButton>
#include <QSaveFile>

namespace {

QPushButton* MakeButton(QWidget* Page, const char* Name, const char* Caption, int Left, int Top)
{
    auto* B = new QPushButton(QString::fromLatin1(Caption), Page);  // owned by the page
    B->setObjectName(QString::fromLatin1(Name));
    B->setGeometry(Left, Top, 100, 25);
    return B;
}

}  // namespace

void TClaimForm::BuildEstimatePage()
{
    BCSBtn = MakeButton(EstimateTab, "BCSBtn", "Start BCS", 16, 16);
    Button1 = MakeButton(EstimateTab, "Button1", "Clear", 16, 52);
    Button2 = MakeButton(EstimateTab, "Button2", "Extract", 16, 88);
    Button2->hide();  // nothing shows it
    connect(BCSBtn, &QPushButton::clicked, this, GuardedSlot([this] { BCSBtnClick(); }));
    connect(Button1, &QPushButton::clicked, this, GuardedSlot([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, GuardedSlot([this] { Button2Click(); }));
}

void TClaimForm::BCSBtnClick()
{
    ClaimTable->Edit();
    EditBCSEstimate(*ClaimTable);
}

void TClaimForm::Button1Click()
{
    if (MessageDlg(QStringLiteral("This will delete all data in BCS for this claim.\r\nAre you sure?"),
                   mtConfirmation, {mbYes, mbNo})
        != mrYes)
        return;
    ClaimTable->Edit();
    ClaimTable->FieldByName(QStringLiteral("Estimate")).Clear();
}

void TClaimForm::Button2Click()
{
    if (!SaveDialog1)
        SaveDialog1 = std::make_shared<TSaveDialog>(this);
    SaveDialog1->DefaultExt = QStringLiteral(".zip");
    SaveDialog1->Filter = QStringLiteral("zip files (*.zip)|*.zip");
    if (!SaveDialog1->Execute())
        return;
    const QByteArray Bytes = ClaimTable->FieldByName(QStringLiteral("Estimate")).AsBytes();
    QSaveFile File(SaveDialog1->FileName);
    // Flushed first: a commit alone reports a short write (a full disk) as
    // success, and the file it replaced would be lost.
    if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size() || !File.flush()
        || !File.commit())
        throw Exception(
            QStringLiteral("Cannot create file %1: %2").arg(SaveDialog1->FileName, File.errorString()));
}

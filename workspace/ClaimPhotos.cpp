#include "workspace/Claim.h"

#include "data/AppData.h"
#include "lib/QVDBImage.h"
#include "platform/db/DBDatabase.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBTable.h"
#include "platform/sys/Exception.h"
#include "platform/sys/Restore.h"
#include "platform/ui/Action.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBCtrlGrid.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBText.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolbarImages.h"
#include "workspace/ClaimControls.h"
#include "workspace/ClaimLists.h"
#include "workspace/Main.h"
#include "workspace/Zoom.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>

// The photo page: the claim's photographs in order, stored as the bytes of
// their JPEG files and decoded only to be shown.

using claimui::MakeAction;

namespace {

constexpr int PhotoPanelHeight = 96;
const QString PhotoFilter = QStringLiteral(
    "All (*.jpg;*.jpeg)|*.jpg;*.jpeg|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg");

bool PageShown(const QTabWidget* Pages, const QWidget* Page)
{
    return Pages->currentWidget() == Page;
}

}  // namespace

void TClaimForm::BuildPhotoPage()
{
    for (const char* Name :
         {"ClaimId", "PhotoId", "PhotoOrder", "Photo", "PhotoTakenBy", "PhotoDateTime", "PhotoDescription"})
        PhotoTable->AddField(QLatin1String(Name));
    PhotoTable->FieldByName(QStringLiteral("ClaimId")).SetRequired(true);
    PhotoTable->FieldByName(QStringLiteral("ClaimId")).SetVisible(false);
    PhotoTable->FieldByName(QStringLiteral("PhotoId")).SetRequired(true);
    PhotoTable->FieldByName(QStringLiteral("PhotoId")).SetVisible(false);
    PhotoTable->FieldByName(QStringLiteral("PhotoOrder")).SetVisible(false);
    PhotoTable->FieldByName(QStringLiteral("PhotoTakenBy")).SetDisplayLabel(QStringLiteral("Taken By"));
    PhotoTable->FieldByName(QStringLiteral("PhotoTakenBy")).SetSize(30);
    PhotoTable->FieldByName(QStringLiteral("PhotoDateTime")).SetDisplayLabel(QStringLiteral("Date/Time"));
    PhotoTable->FieldByName(QStringLiteral("PhotoDescription"))
        .SetDisplayLabel(QStringLiteral("Description"));
    PhotoTable->OnNewRecord = [this](TDataSet& D) { PhotoTableNewRecord(D); };
    PhotoTable->BeforeDelete = [this](TDataSet& D) { PhotoTableBeforeDelete(D); };

    OpenPictureDialog1 = std::make_shared<TOpenPictureDialog>(this);
    SaveDialog1 = std::make_shared<TSaveDialog>(this);

    PhotoNewAction
        = MakeAction(this, "PhotoNewAction", QStringLiteral("&New"), QStringLiteral("New Photo"), tiNew);
    PhotoNewAction->OnExecute = [this](TAction&) { PhotoNewActionExecute(); };
    PhotoNewAction->OnUpdate = [this](TAction&) { PhotoNewActionUpdate(); };
    PhotoDeleteAction = MakeAction(this, "PhotoDeleteAction", QStringLiteral("&Delete"),
                                   QStringLiteral("Delete Photo"), tiDelete);
    PhotoDeleteAction->OnExecute = [this](TAction&) { PhotoDeleteActionExecute(); };
    PhotoDeleteAction->OnUpdate = [this](TAction&) { PhotoDeleteActionUpdate(); };
    PhotoMoveUpAction = MakeAction(this, "PhotoMoveUpAction", QStringLiteral("Up"),
                                   QStringLiteral("Move Photo Up"), tiMoveUp);
    PhotoMoveUpAction->OnExecute = [this](TAction&) { PhotoMoveUpActionExecute(); };
    PhotoMoveUpAction->OnUpdate = [this](TAction&) { PhotoMoveUpActionUpdate(); };
    PhotoMoveDownAction = MakeAction(this, "PhotoMoveDownAction", QStringLiteral("Down"),
                                     QStringLiteral("Move Photo Down"), tiMoveDown);
    PhotoMoveDownAction->OnExecute = [this](TAction&) { PhotoMoveDownActionExecute(); };
    PhotoMoveDownAction->OnUpdate = [this](TAction&) { PhotoMoveDownActionUpdate(); };
    PhotoExportAction = MakeAction(this, "PhotoExportAction", QStringLiteral("Export"), QString(), tiExport);
    PhotoExportAction->OnExecute = [this](TAction&) { PhotoExportActionExecute(); };
    PhotoExportAction->OnUpdate = [this](TAction&) { PhotoExportActionUpdate(); };
    PhotoZoomAction
        = MakeAction(this, "PhotoZoomAction", QStringLiteral("&Zoom"), QStringLiteral("Zoom Photo"), tiZoom);
    PhotoZoomAction->OnExecute = [this](TAction&) { PhotoZoomActionExecute(); };
    PhotoZoomAction->OnUpdate = [this](TAction&) { PhotoZoomActionUpdate(); };

    TImageList* Images = nullptr;
    if (auto* Main = qobject_cast<TMainForm*>(Frame()))
        Images = Main->ToolbarImageList;
    QWidget* P = PhotoTab;
    PhotoToolBar = new TToolBar(P, Images);  // owned by its page
    PhotoToolBar->setObjectName(QStringLiteral("PhotoToolBar"));
    PhotoToolBar->SetShowCaptions(true);
    NewPhotoBtn = PhotoToolBar->AddAction(PhotoNewAction);
    NewPhotoBtn->setObjectName(QStringLiteral("NewPhotoBtn"));
    DeletePhotoBtn = PhotoToolBar->AddAction(PhotoDeleteAction);
    DeletePhotoBtn->setObjectName(QStringLiteral("DeletePhotoBtn"));
    UpPhotoBtn = PhotoToolBar->AddAction(PhotoMoveUpAction);
    UpPhotoBtn->setObjectName(QStringLiteral("UpPhotoBtn"));
    DownPhotoBtn = PhotoToolBar->AddAction(PhotoMoveDownAction);
    DownPhotoBtn->setObjectName(QStringLiteral("DownPhotoBtn"));
    PhotoExportBtn = PhotoToolBar->AddAction(PhotoExportAction);
    PhotoExportBtn->setObjectName(QStringLiteral("PhotoExportBtn"));
    ToolButton1 = PhotoToolBar->AddAction(PhotoZoomAction);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));

    PhotoDBCtrlGrid = claimui::CtrlGrid(P, QStringLiteral("PhotoDBCtrlGrid"), PhotoPanelHeight, 4);
    QWidget* Panel = PhotoDBCtrlGrid->Panel();
    PhotoOrderDBText = claimui::Text(Panel, PhotoDataSource.get(), QStringLiteral("PhotoOrder"), true);
    PhotoQVDBImage = new TQVDBImage(Panel);  // owned by the panel
    PhotoQVDBImage->setObjectName(QStringLiteral("PhotoQVDBImage"));
    PhotoQVDBImage->setFixedSize(105, 81);
    PhotoQVDBImage->SetJPEGScale(jsEighth);
    PhotoQVDBImage->SetReadOnly(true);
    PhotoQVDBImage->SetStretch(true);
    PhotoQVDBImage->SetTabStop(false);
    PhotoQVDBImage->SetDataField(QStringLiteral("Photo"));
    PhotoQVDBImage->SetDataSource(PhotoDataSource.get());
    PhotoDescriptionDBMemo = claimui::Memo(Panel, PhotoDataSource.get(), QStringLiteral("PhotoDescription"));
    PhotoTakenByDBComboBox = new TDBComboBox(Panel);  // owned by the panel
    PhotoTakenByDBComboBox->setObjectName(QStringLiteral("PhotoTakenByDBComboBox"));
    PhotoTakenByDBComboBox->SetStyle(csDropDown);
    PhotoTakenByDBComboBox->SetDataField(QStringLiteral("PhotoTakenBy"));
    PhotoTakenByDBComboBox->SetDataSource(PhotoDataSource.get());
    PhotoDateTimeDBEdit = claimui::Edit(Panel, PhotoDataSource.get(), QStringLiteral("PhotoDateTime"));
    PhotoDateTimeDBEdit->setObjectName(QStringLiteral("PhotoDateTimeDBEdit"));
    // Room for a whole time: a narrower box shows it scrolled, its month cut.
    PhotoDateTimeDBEdit->setMinimumWidth(
        PhotoDateTimeDBEdit->fontMetrics().horizontalAdvance(QStringLiteral("12/31/2026 12:59:59 PM")) + 16);
    PhotoDescriptionDBMemo->OnEnter = [this](QWidget& Sender) { PhotoTakenByDBComboBoxEnter(Sender); };
    PhotoDateTimeDBEdit->OnEnter = [this](QWidget& Sender) { PhotoTakenByDBComboBoxEnter(Sender); };
    PhotoTakenByDBComboBox->OnEnter = [this](QWidget& Sender) {
        // The list names the usual photographers and the claim's adjuster.
        QStringList Items{QStringLiteral("Adjuster"), QStringLiteral("Contractor"),
                          QStringLiteral("Insured")};
        const QString Adjuster = ClaimTable->FieldByName(QStringLiteral("Adjuster")).AsString();
        if (!Adjuster.isEmpty())
            Items.append(Adjuster);
        PhotoTakenByDBComboBox->SetItems(Items);
        PhotoTakenByDBComboBoxEnter(Sender);
    };

    auto* PanelLayout = new QGridLayout(Panel);
    PanelLayout->setContentsMargins(4, 2, 4, 2);
    PanelLayout->setVerticalSpacing(1);
    PanelLayout->addWidget(PhotoOrderDBText, 0, 0, 3, 1, Qt::AlignTop);
    PanelLayout->addWidget(PhotoQVDBImage, 0, 1, 3, 1, Qt::AlignTop);
    PanelLayout->addWidget(new QLabel(QStringLiteral("Description"), Panel), 0, 2);
    PanelLayout->addWidget(PhotoDescriptionDBMemo, 1, 2, 2, 1);
    PanelLayout->addWidget(new QLabel(QStringLiteral("Taken By"), Panel), 0, 3);
    PanelLayout->addWidget(PhotoTakenByDBComboBox, 1, 3);
    PanelLayout->addWidget(new QLabel(QStringLiteral("Date/Time"), Panel), 0, 4);
    PanelLayout->addWidget(PhotoDateTimeDBEdit, 1, 4);
    PanelLayout->setColumnMinimumWidth(0, 24);
    PanelLayout->setColumnStretch(2, 1);
    PhotoDBCtrlGrid->SetDataSource(PhotoDataSource.get());
    // The other panels' thumbnails are decoded from their own rows, and
    // only for the panels on screen.
    PhotoDBCtrlGrid->OnPaintControl = [this](QPainter& Painter, QWidget& Control, const QRect& Target) {
        if (&Control != PhotoQVDBImage)
            return false;
        PhotoQVDBImage->PaintCopy(Painter, Target);
        return true;
    };

    PhotoTabResize();
    claimui::WatchResize(P, [this] { PhotoTabResize(); });
}

void TClaimForm::PhotoTableNewRecord(TDataSet& D)
{
    const int ClaimId = ClaimTable->FieldByName(QStringLiteral("ClaimId")).AsInteger();
    const int Rows = D.RecordCount();
    D.FieldByName(QStringLiteral("ClaimId")).SetAsInteger(ClaimId);
    // A claim from the home office keeps its ids: a drawn id that the
    // claim holds already is passed over.
    D.FieldByName(QStringLiteral("PhotoId"))
        .SetAsInteger(!FNewPhotoIds.isEmpty() ? FNewPhotoIds.takeFirst()
                                              : AppDataModule->NextClaimDetailId(
                                                  ClaimId, AppDataModule->LocalDatabase->DatabaseName(),
                                                  QStringLiteral("Photo"), QStringLiteral("PhotoId")));
    D.FieldByName(QStringLiteral("PhotoOrder")).SetAsInteger(Rows + 1);
    D.FieldByName(QStringLiteral("PhotoTakenBy"))
        .SetAsString(ClaimTable->FieldByName(QStringLiteral("Adjuster")).AsString());
}

void TClaimForm::PhotoTableBeforeDelete(TDataSet& D)
{
    ClaimListRenumber(*PhotoTable, PhotoListRules(), D.FieldByName(QStringLiteral("ClaimId")).AsInteger(),
                      D.FieldByName(QStringLiteral("PhotoOrder")).AsInteger());
    FModified = true;
}

void TClaimForm::PhotoTabResize()
{
    claimui::FitGridToPage(PhotoTab, PhotoToolBar, *PhotoDBCtrlGrid);
}

void TClaimForm::PhotoNewActionExecute()
{
    TOpenPictureDialog& Dialog = *OpenPictureDialog1;
    ClaimListLastDir(PhotoListRules(), Dialog.InitialDir);
    Dialog.Filter = PhotoFilter;
    Dialog.AllowMultiSelect = true;
    Dialog.FileName.clear();
    if (!Dialog.Execute())
        return;
    ClaimListSetLastDir(PhotoListRules(), Dialog.FileName);
    // Every new row draws its id from the key generator of "Shared"; drawn
    // one commit each they are most of the time that adding many photos
    // takes, so the ids for all chosen files are drawn in one. Ids left
    // over by a failed add are not given back, as with any unsaved row.
    const TRestore<QList<int>> Drawn(FNewPhotoIds);
    const int ClaimId = ClaimTable->FieldByName(QStringLiteral("ClaimId")).AsInteger();
    ClaimListTransaction(*AppDataModule->SharedDatabase, [&] {
        for (qsizetype I = 0; I < Dialog.Files.size(); ++I)
            FNewPhotoIds.append(
                AppDataModule->NextClaimDetailId(ClaimId, AppDataModule->LocalDatabase->DatabaseName(),
                                                 QStringLiteral("Photo"), QStringLiteral("PhotoId")));
    });
    for (const QString& File : Dialog.Files) {
        PhotoTable->Append();
        // The file's bytes as they are: nothing is decoded or converted.
        PhotoTable->FieldByName(QStringLiteral("Photo")).LoadFromFile(File);
        const QVariant Written = FileLastWriteValue(File);
        if (!Written.isNull())
            PhotoTable->FieldByName(QStringLiteral("PhotoDateTime")).SetAsDateTime(Written.toDouble());
        PhotoTable->Post();
    }
    if (!PhotoDescriptionDBMemo->hasFocus())
        PhotoDescriptionDBMemo->setFocus(Qt::OtherFocusReason);
}

void TClaimForm::PhotoNewActionUpdate()
{
    PhotoNewAction->SetEnabled(PageShown(PageControl, PhotoTab));
}

void TClaimForm::PhotoDeleteActionExecute()
{
    if (MessageDlg(QStringLiteral("Delete photo?"), mtConfirmation, {mbOK, mbCancel}) != mrOk)
        return;
    ClaimListDelete(*PhotoTable);
}

void TClaimForm::PhotoDeleteActionUpdate()
{
    PhotoDeleteAction->SetEnabled(PhotoTable->Active() && PhotoTable->CanModify() && !PhotoTable->IsEmpty()
                                  && PageShown(PageControl, PhotoTab));
}

void TClaimForm::PhotoMoveUpActionExecute()
{
    if (ClaimListMove(*PhotoTable, PhotoListRules(),
                      ClaimTable->FieldByName(QStringLiteral("ClaimId")).AsInteger(), true))
        FModified = true;
}

void TClaimForm::PhotoMoveUpActionUpdate()
{
    PhotoMoveUpAction->SetEnabled(!PhotoTable->Bof() && PageShown(PageControl, PhotoTab));
}

void TClaimForm::PhotoMoveDownActionExecute()
{
    if (ClaimListMove(*PhotoTable, PhotoListRules(),
                      ClaimTable->FieldByName(QStringLiteral("ClaimId")).AsInteger(), false))
        FModified = true;
}

void TClaimForm::PhotoMoveDownActionUpdate()
{
    PhotoMoveDownAction->SetEnabled(!PhotoTable->Eof() && PageShown(PageControl, PhotoTab));
}

void TClaimForm::PhotoExportActionExecute()
{
    TSaveDialog& Dialog = *SaveDialog1;
    ClaimListLastDir(PhotoListRules(), Dialog.InitialDir);
    Dialog.FileName.clear();
    Dialog.DefaultExt = QStringLiteral("jpg");
    Dialog.Filter = PhotoFilter;
    if (!Dialog.Execute())
        return;
    const QString File = Dialog.FileName;
    ClaimListSetLastDir(PhotoListRules(), File);
    if (QFile::exists(File)
        && MessageDlg(QStringLiteral("File already exists.  Overwrite?"), mtConfirmation, {mbOK, mbCancel})
            != mrOk)
        return;
    WriteFileReplacing(File, PhotoTable->FieldByName(QStringLiteral("Photo")).AsBytes());
    const TField& Taken = PhotoTable->FieldByName(QStringLiteral("PhotoDateTime"));
    SetFileLastWrite(File, Taken.IsNull() ? QVariant() : QVariant(Taken.AsDateTime()));
}

void TClaimForm::PhotoExportActionUpdate()
{
    PhotoExportAction->SetEnabled(!(PhotoTable->Bof() && PhotoTable->Eof())
                                  && PageShown(PageControl, PhotoTab));
}

void TClaimForm::PhotoZoomActionExecute()
{
    ZoomPhoto(PhotoDataSource.get(), QStringLiteral("Photo"));
}

void TClaimForm::PhotoZoomActionUpdate()
{
    PhotoZoomAction->SetEnabled(PhotoTable->Active() && PhotoTable->CanModify() && !PhotoTable->IsEmpty()
                                && PageShown(PageControl, PhotoTab));
}

#include "workspace/Claim.h"

#include "data/AppData.h"
#include "lib/QVFile.h"
#include "lib/QVShell.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBTable.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBCtrlGrid.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBText.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolbarImages.h"
#include "platform/zip/UnzipFile.h"
#include "platform/zip/ZipFile.h"
#include "workspace/ClaimControls.h"
#include "workspace/ClaimLists.h"
#include "workspace/Main.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>

// The attachment page: files of any kind kept with the claim, each stored
// as a zip archive of the one file, and opened or printed by the desktop's
// program for the file's type from a private temporary copy.

using claimui::MakeAction;

namespace {

constexpr int AttachmentPanelHeight = 96;
const QString AllFilesFilter = QStringLiteral("All Files (*.*)|*.*");

// Deletes a temporary file however the block is left.
class TTempFile {
public:
    explicit TTempFile(QString Name) : FName(std::move(Name)) { }
    ~TTempFile()
    {
        if (!FName.isEmpty())
            QFile::remove(FName);
    }
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;
    const QString& Name() const { return FName; }
    // The file is the caller's from here.
    QString Release() { return std::exchange(FName, QString()); }

private:
    QString FName;
};

// Writes the blob into a temporary file made by GetTmpFileName (exclusive,
// mode 0600), which the caller owns.
void WriteTemp(const QString& Name, const QByteArray& Bytes)
{
    QFile F(Name);
    if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception("Cannot create file \"" + Name + "\". " + F.errorString());
    if (!WriteAllBytes(F, Bytes) || !F.flush())
        throw Exception("Error writing file \"" + Name + "\". " + F.errorString());
}

// The stored file name without any folder: names come in claim files from
// outside, and one holding a folder must not steer the export dialog (or
// the choice of program) to another place.
QString StoredFileName(const TTable& Table)
{
    const QString Name = Table.FieldByName(QStringLiteral("AttachmentFileName")).AsString();
    return Name.mid(std::max(Name.lastIndexOf(QLatin1Char('/')), Name.lastIndexOf(QLatin1Char('\\'))) + 1);
}

}  // namespace

void TClaimForm::BuildAttachmentPage()
{
    for (const char* Name :
         {"ClaimId", "AttachmentId", "AttachmentOrder", "AttachmentFileName", "AttachmentDescription",
          "AttachmentDateTime", "Attachment", "AttachmentCompressed"})
        AttachmentTable->AddField(QLatin1String(Name));
    AttachmentTable->FieldByName(QStringLiteral("ClaimId")).SetRequired(true);
    AttachmentTable->FieldByName(QStringLiteral("AttachmentId")).SetRequired(true);
    AttachmentTable->FieldByName(QStringLiteral("AttachmentFileName")).SetSize(255);
    AttachmentTable->OnNewRecord = [this](TDataSet& D) { AttachmentTableNewRecord(D); };
    AttachmentTable->BeforeDelete = [this](TDataSet& D) { AttachmentTableBeforeDelete(D); };

    OpenDialog1 = std::make_shared<TOpenDialog>(this);
    if (!SaveDialog1)
        SaveDialog1 = std::make_shared<TSaveDialog>(this);

    AttachmentNewAction = MakeAction(this, "AttachmentNewAction", QStringLiteral("&New"),
                                     QStringLiteral("New Attachment"), tiNew);
    AttachmentNewAction->OnExecute = [this](TAction&) { AttachmentNewActionExecute(); };
    AttachmentNewAction->OnUpdate = [this](TAction&) { AttachmentNewActionUpdate(); };
    AttachmentDeleteAction = MakeAction(this, "AttachmentDeleteAction", QStringLiteral("&Delete"),
                                        QStringLiteral("Delete Attachment"), tiDelete);
    AttachmentDeleteAction->OnExecute = [this](TAction&) { AttachmentDeleteActionExecute(); };
    AttachmentDeleteAction->OnUpdate = [this](TAction&) { AttachmentDeleteActionUpdate(); };
    AttachmentMoveUpAction = MakeAction(this, "AttachmentMoveUpAction", QStringLiteral("Move Up"),
                                        QStringLiteral("Move Attachment Up"), tiMoveUp);
    AttachmentMoveUpAction->OnExecute = [this](TAction&) { AttachmentMoveUpActionExecute(); };
    AttachmentMoveUpAction->OnUpdate = [this](TAction&) { AttachmentMoveUpActionUpdate(); };
    AttachmentMoveDownAction = MakeAction(this, "AttachmentMoveDownAction", QStringLiteral("Move Down"),
                                          QStringLiteral("Move Attachment Down"), tiMoveDown);
    AttachmentMoveDownAction->OnExecute = [this](TAction&) { AttachmentMoveDownActionExecute(); };
    AttachmentMoveDownAction->OnUpdate = [this](TAction&) { AttachmentMoveDownActionUpdate(); };
    AttachmentExportAction = MakeAction(this, "AttachmentExportAction", QStringLiteral("Export"),
                                        QStringLiteral("Export Attachment"), tiExport);
    AttachmentExportAction->OnExecute = [this](TAction&) { AttachmentExportActionExecute(); };
    AttachmentExportAction->OnUpdate = [this](TAction&) { AttachmentExportActionUpdate(); };
    AttachmentPrintAction = MakeAction(this, "AttachmentPrintAction", QStringLiteral("Print"),
                                       QStringLiteral("Print Attachment"), tiPrint);
    AttachmentPrintAction->OnExecute = [this](TAction&) { AttachmentPrintActionExecute(); };
    AttachmentPrintAction->OnUpdate = [this](TAction&) { AttachmentPrintActionUpdate(); };
    AttachmentOpenAction = MakeAction(this, "AttachmentOpenAction", QStringLiteral("Open"),
                                      QStringLiteral("Open Attachment"), tiOpen);
    AttachmentOpenAction->OnExecute = [this](TAction&) { AttachmentOpenActionExecute(); };
    AttachmentOpenAction->OnUpdate = [this](TAction&) { AttachmentOpenActionUpdate(); };

    TImageList* Images = nullptr;
    if (auto* Main = qobject_cast<TMainForm*>(Frame()))
        Images = Main->ToolbarImageList;
    QWidget* P = AttachmentTab;
    AttachmentToolBar = new TToolBar(P, Images);  // owned by its page
    AttachmentToolBar->setObjectName(QStringLiteral("AttachmentToolBar"));
    AttachmentToolBar->SetShowCaptions(true);
    AttachmentNewBtn = AttachmentToolBar->AddAction(AttachmentNewAction);
    AttachmentNewBtn->setObjectName(QStringLiteral("AttachmentNewBtn"));
    AttachmentDeleteBtn = AttachmentToolBar->AddAction(AttachmentDeleteAction);
    AttachmentDeleteBtn->setObjectName(QStringLiteral("AttachmentDeleteBtn"));
    AttachmentUpBtn = AttachmentToolBar->AddAction(AttachmentMoveUpAction);
    AttachmentUpBtn->setObjectName(QStringLiteral("AttachmentUpBtn"));
    AttachmentUpBtn->SetCaption(QStringLiteral("Up"));
    AttachmentDownBtn = AttachmentToolBar->AddAction(AttachmentMoveDownAction);
    AttachmentDownBtn->setObjectName(QStringLiteral("AttachmentDownBtn"));
    AttachmentDownBtn->SetCaption(QStringLiteral("Down"));
    AttachmentExportBtn = AttachmentToolBar->AddAction(AttachmentExportAction);
    AttachmentExportBtn->setObjectName(QStringLiteral("AttachmentExportBtn"));
    AttachmentPrintBtn = AttachmentToolBar->AddAction(AttachmentPrintAction);
    AttachmentPrintBtn->setObjectName(QStringLiteral("AttachmentPrintBtn"));
    AttachmentOpenBtn = AttachmentToolBar->AddAction(AttachmentOpenAction);
    AttachmentOpenBtn->setObjectName(QStringLiteral("AttachmentOpenBtn"));

    AttachmentDBCtrlGrid
        = claimui::CtrlGrid(P, QStringLiteral("AttachmentDBCtrlGrid"), AttachmentPanelHeight, 4);
    QWidget* Panel = AttachmentDBCtrlGrid->Panel();
    AttachmentOrderDBText
        = claimui::Text(Panel, AttachmentDataSource.get(), QStringLiteral("AttachmentOrder"), true);
    AttachmentDescriptionDBMemo
        = claimui::Memo(Panel, AttachmentDataSource.get(), QStringLiteral("AttachmentDescription"));
    AttachmentFilenameDBEdit
        = claimui::Edit(Panel, AttachmentDataSource.get(), QStringLiteral("AttachmentFileName"));
    AttachmentFilenameDBEdit->setObjectName(QStringLiteral("AttachmentFilenameDBEdit"));
    AttachmentDateTimeDBText
        = claimui::Text(Panel, AttachmentDataSource.get(), QStringLiteral("AttachmentDateTime"));
    AttachmentDescriptionDBMemo->OnEnter = [this](QWidget& Sender) { PhotoTakenByDBComboBoxEnter(Sender); };
    AttachmentFilenameDBEdit->OnEnter = [this](QWidget& Sender) { PhotoTakenByDBComboBoxEnter(Sender); };

    auto* PanelLayout = new QGridLayout(Panel);
    PanelLayout->setContentsMargins(4, 2, 4, 2);
    PanelLayout->setVerticalSpacing(1);
    PanelLayout->addWidget(AttachmentOrderDBText, 0, 0, 3, 1, Qt::AlignTop);
    PanelLayout->addWidget(new QLabel(QStringLiteral("Description"), Panel), 0, 1);
    PanelLayout->addWidget(AttachmentDescriptionDBMemo, 1, 1, 2, 1);
    PanelLayout->addWidget(new QLabel(QStringLiteral("Filename"), Panel), 0, 2);
    PanelLayout->addWidget(AttachmentFilenameDBEdit, 1, 2);
    PanelLayout->addWidget(new QLabel(QStringLiteral("Date/Time"), Panel), 0, 3);
    PanelLayout->addWidget(AttachmentDateTimeDBText, 1, 3);
    PanelLayout->setColumnMinimumWidth(0, 24);
    // The other rows are painted from this panel: room for a whole time
    // also while the current row's is blank.
    PanelLayout->setColumnMinimumWidth(
        3,
        AttachmentDateTimeDBText->fontMetrics().horizontalAdvance(QStringLiteral("12/31/2026 12:59:59 PM"))
            + 4);
    PanelLayout->setColumnStretch(1, 2);
    PanelLayout->setColumnStretch(2, 1);
    AttachmentDBCtrlGrid->SetDataSource(AttachmentDataSource.get());

    AttachmentTabResize();
    claimui::WatchResize(P, [this] { AttachmentTabResize(); });
}

void TClaimForm::AttachmentTableNewRecord(TDataSet& D)
{
    const int ClaimId = ClaimTable->FieldByName(QStringLiteral("ClaimId")).AsInteger();
    const int Rows = D.RecordCount();
    D.FieldByName(QStringLiteral("ClaimId")).SetAsInteger(ClaimId);
    // A claim from the home office keeps its ids: a drawn id that the
    // claim holds already is passed over.
    D.FieldByName(QStringLiteral("AttachmentId"))
        .SetAsInteger(AppDataModule->NextClaimDetailId(ClaimId, AppDataModule->LocalDatabase->DatabaseName(),
                                                       QStringLiteral("Attach"),
                                                       QStringLiteral("AttachmentId")));
    D.FieldByName(QStringLiteral("AttachmentOrder")).SetAsInteger(Rows + 1);
}

void TClaimForm::AttachmentTableBeforeDelete(TDataSet& D)
{
    ClaimListRenumber(*AttachmentTable, AttachmentListRules(),
                      D.FieldByName(QStringLiteral("ClaimId")).AsInteger(),
                      D.FieldByName(QStringLiteral("AttachmentOrder")).AsInteger());
    FModified = true;
}

void TClaimForm::AttachmentTabResize()
{
    claimui::FitGridToPage(AttachmentTab, AttachmentToolBar, *AttachmentDBCtrlGrid);
}

void TClaimForm::CompressFile(const QString& FileName, QString& ZipName)
{
    TTempFile Archive(GetTmpFileName());
    TZipFile Zip;
    Zip.lpszZipFile = Archive.Name();
    Zip.lpszItemList = QLatin1Char('"') + FileName + QLatin1Char('"');
    Zip.CompFactor = 9;
    // The chosen file alone, whatever its name holds (quotes, * or ?).
    Zip.Options = NoDirectoryNamesFlag | OneFileFlag;
    // The empty temporary file counts as a new archive, so its name is
    // never given up for another process to take.
    if (!Zip.Execute(ZIP_ADD))
        throw Exception(QStringLiteral("CompressFile: ZIP Error ") + QString::number(Zip.ErrorCode()));
    ZipName = Archive.Release();
}

void TClaimForm::DecompressFile(const QString& ZipName, const QString& TargetName)
{
    FUnzipTarget = TargetName;
    TUnzipFile Unzip;
    Unzip.lpszZipFile = ZipName;
    Unzip.lpszFileSpec = QStringLiteral("*.*");
    Unzip.lpszDestination = QFileInfo(TargetName).absolutePath() + QLatin1Char('/');
    Unzip.OnRenameCallback = [this](TUnzipRenameRecord& Rename) { UnzipRenameCallback(Rename); };
    // An attachment's archive holds its one file; one that holds more came
    // from elsewhere and is refused rather than written over the target.
    Unzip.Options = OverWriteFlag | OneMemberFlag;
    if (!Unzip.Execute(UNZIP_EXTRACT))
        throw Exception(QStringLiteral("DecompressFile: UNZIP Error ") + QString::number(Unzip.ErrorCode()));
}

void TClaimForm::UnzipRenameCallback(TUnzipRenameRecord& Rename)
{
    Rename.FileName = FUnzipTarget;
}

void TClaimForm::AttachmentNewActionExecute()
{
    TOpenDialog& Dialog = *OpenDialog1;
    ClaimListLastDir(AttachmentListRules(), Dialog.InitialDir);
    Dialog.DefaultExt.clear();
    Dialog.Filter = AllFilesFilter;
    Dialog.FileName.clear();
    Dialog.AllowMultiSelect = false;
    if (!Dialog.Execute())
        return;
    ClaimListSetLastDir(AttachmentListRules(), Dialog.FileName);
    for (const QString& File : Dialog.Files) {
        AttachmentTable->Append();
        QString ZipName;
        CompressFile(File, ZipName);
        {
            TTempFile Archive(ZipName);
            AttachmentTable->FieldByName(QStringLiteral("Attachment")).LoadFromFile(Archive.Name());
        }
        AttachmentTable->FieldByName(QStringLiteral("AttachmentCompressed")).SetAsBoolean(true);
        AttachmentTable->FieldByName(QStringLiteral("AttachmentFileName"))
            .SetAsString(QFileInfo(File).fileName());
        const QVariant Written = FileLastWriteValue(File);
        if (!Written.isNull())
            AttachmentTable->FieldByName(QStringLiteral("AttachmentDateTime"))
                .SetAsDateTime(Written.toDouble());
        AttachmentTable->Post();
    }
    if (!AttachmentDescriptionDBMemo->hasFocus())
        AttachmentDescriptionDBMemo->setFocus(Qt::OtherFocusReason);
}

void TClaimForm::AttachmentNewActionUpdate()
{
    AttachmentNewAction->SetEnabled(PageControl->currentWidget() == AttachmentTab);
}

void TClaimForm::AttachmentDeleteActionExecute()
{
    if (MessageDlg(QStringLiteral("Delete attachment?"), mtConfirmation, {mbOK, mbCancel}) != mrOk)
        return;
    ClaimListDelete(*AttachmentTable);
}

void TClaimForm::AttachmentDeleteActionUpdate()
{
    AttachmentDeleteAction->SetEnabled(AttachmentTable->Active() && AttachmentTable->CanModify()
                                       && !AttachmentTable->IsEmpty()
                                       && PageControl->currentWidget() == AttachmentTab);
}

void TClaimForm::AttachmentMoveUpActionExecute()
{
    if (ClaimListMove(*AttachmentTable, AttachmentListRules(),
                      ClaimTable->FieldByName(QStringLiteral("ClaimId")).AsInteger(), true))
        FModified = true;
}

void TClaimForm::AttachmentMoveUpActionUpdate()
{
    AttachmentMoveUpAction->SetEnabled(!AttachmentTable->Bof()
                                       && PageControl->currentWidget() == AttachmentTab);
}

void TClaimForm::AttachmentMoveDownActionExecute()
{
    if (ClaimListMove(*AttachmentTable, AttachmentListRules(),
                      ClaimTable->FieldByName(QStringLiteral("ClaimId")).AsInteger(), false))
        FModified = true;
}

void TClaimForm::AttachmentMoveDownActionUpdate()
{
    AttachmentMoveDownAction->SetEnabled(!AttachmentTable->Eof()
                                         && PageControl->currentWidget() == AttachmentTab);
}

void TClaimForm::AttachmentExportActionExecute()
{
    TSaveDialog& Dialog = *SaveDialog1;
    ClaimListLastDir(AttachmentListRules(), Dialog.InitialDir);
    Dialog.FileName = StoredFileName(*AttachmentTable);
    Dialog.DefaultExt.clear();
    Dialog.Filter = AllFilesFilter;
    if (!Dialog.Execute())
        return;
    const QString File = Dialog.FileName;
    ClaimListSetLastDir(AttachmentListRules(), File);
    if (QFile::exists(File)
        && MessageDlg(QStringLiteral("File already exists.  Overwrite?"), mtConfirmation, {mbOK, mbCancel})
            != mrOk)
        return;
    const TField& Blob = AttachmentTable->FieldByName(QStringLiteral("Attachment"));
    if (AttachmentTable->FieldByName(QStringLiteral("AttachmentCompressed")).AsBoolean()) {
        TTempFile Archive(GetTmpFileName());
        WriteTemp(Archive.Name(), Blob.AsBytes());
        DecompressFile(Archive.Name(), File);
    } else {
        WriteFileReplacing(File, Blob.AsBytes());
    }
    const TField& Written = AttachmentTable->FieldByName(QStringLiteral("AttachmentDateTime"));
    SetFileLastWrite(File, Written.IsNull() ? QVariant() : QVariant(Written.AsDateTime()));
}

void TClaimForm::AttachmentExportActionUpdate()
{
    AttachmentExportAction->SetEnabled(!(AttachmentTable->Bof() && AttachmentTable->Eof())
                                       && PageControl->currentWidget() == AttachmentTab);
}

namespace {

// Open and Print: a private copy whose name says nothing of the type, given
// to the desktop's program for the stored name's type, and deleted only
// once that program has ended.
void ShellAttachment(TClaimForm& Form, TTable& Table, const QString& Verb)
{
    TTempFile Copy(GetTmpFileName());
    const TField& Blob = Table.FieldByName(QStringLiteral("Attachment"));
    if (Table.FieldByName(QStringLiteral("AttachmentCompressed")).AsBoolean()) {
        TTempFile Archive(GetTmpFileName());
        WriteTemp(Archive.Name(), Blob.AsBytes());
        Form.DecompressFile(Archive.Name(), Copy.Name());
    } else {
        WriteTemp(Copy.Name(), Blob.AsBytes());
    }
    QVShellExecute(Application().MainForm(), Copy.Name(), StoredFileName(Table), Verb, QString(), QString(),
                   true);
}

}  // namespace

void TClaimForm::AttachmentOpenActionExecute()
{
    ShellAttachment(*this, *AttachmentTable, QStringLiteral("open"));
}

void TClaimForm::AttachmentOpenActionUpdate()
{
    AttachmentOpenAction->SetEnabled(!(AttachmentTable->Bof() && AttachmentTable->Eof())
                                     && PageControl->currentWidget() == AttachmentTab);
}

void TClaimForm::AttachmentPrintActionExecute()
{
    ShellAttachment(*this, *AttachmentTable, QStringLiteral("print"));
}

void TClaimForm::AttachmentPrintActionUpdate()
{
    AttachmentPrintAction->SetEnabled(!(AttachmentTable->Bof() && AttachmentTable->Eof())
                                      && PageControl->currentWidget() == AttachmentTab);
}

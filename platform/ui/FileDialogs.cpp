#include "platform/ui/FileDialogs.h"

#include "platform/ui/Application.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/ReplaceableService.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QRegularExpression>

namespace {

constexpr int PreviewSize = 160;

// A scaled preview beside the file list, read at a reduced size so large
// photographs stay quick.
void ShowPreview(QLabel* Preview, const QString& File)
{
    QImageReader Reader(File);
    QSize Size = Reader.size();
    if (Size.isValid()) {
        Reader.setScaledSize(Size.scaled(PreviewSize, PreviewSize, Qt::KeepAspectRatio));
        QImage Image = Reader.read();
        if (!Image.isNull()) {
            Preview->setPixmap(QPixmap::fromImage(Image));
            return;
        }
    }
    Preview->clear();
}

void AddPreview(QFileDialog& Dialog)
{
    Dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    auto* Grid = qobject_cast<QGridLayout*>(Dialog.layout());
    if (!Grid)
        return;
    auto* Preview = new QLabel(&Dialog);  // owned by the dialog
    Preview->setObjectName(QStringLiteral("PicturePreview"));
    Preview->setFixedSize(PreviewSize, PreviewSize);
    Preview->setAlignment(Qt::AlignCenter);
    Preview->setFrameShape(QFrame::StyledPanel);
    Grid->addWidget(Preview, 0, Grid->columnCount(), Grid->rowCount(), 1);
    QObject::connect(&Dialog, &QFileDialog::currentChanged, Preview,
                     GuardedSlot([Preview](const QString& File) { ShowPreview(Preview, File); }));
}

class TQtFileDialogService : public TFileDialogService {
public:
    TFileDialogResult Execute(const TFileDialogRequest& R) override
    {
        QFileDialog Dialog(R.Owner ? R.Owner : QApplication::activeWindow(), R.Title);
        Dialog.setOption(QFileDialog::DontUseNativeDialog, false);
        if (!R.InitialDir.isEmpty())
            Dialog.setDirectory(R.InitialDir);
        switch (R.Kind) {
        case fdOpen:
            Dialog.setAcceptMode(QFileDialog::AcceptOpen);
            Dialog.setFileMode(R.AllowMultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
            break;
        case fdSave:
            Dialog.setAcceptMode(QFileDialog::AcceptSave);
            Dialog.setFileMode(QFileDialog::AnyFile);
            Dialog.setOption(QFileDialog::DontConfirmOverwrite, !R.OverwritePrompt);
            break;
        case fdFolder:
            Dialog.setAcceptMode(QFileDialog::AcceptOpen);
            Dialog.setFileMode(QFileDialog::Directory);
            Dialog.setOption(QFileDialog::ShowDirsOnly, true);
            break;
        }
        if (R.Kind != fdFolder) {
            QStringList Filters = QtNameFilters(R.Filter);
            if (!Filters.isEmpty())
                Dialog.setNameFilters(Filters);
            if (!R.DefaultExt.isEmpty())
                Dialog.setDefaultSuffix(R.DefaultExt);
            if (!R.FileName.isEmpty())
                Dialog.selectFile(R.FileName);
        }
        if (R.PicturePreview)
            AddPreview(Dialog);
        TFileDialogResult Result;
        Result.Accepted = Dialog.exec() == QDialog::Accepted;
        if (Result.Accepted)
            Result.Files = Dialog.selectedFiles();
        return Result;
    }
};

using TFileDialogs = TReplaceableService<TFileDialogService, TQtFileDialogService>;

}  // namespace

TFileDialogService* SetFileDialogService(TFileDialogService* Service)
{
    return TFileDialogs::Set(Service);
}

TFileDialogService& FileDialogService()
{
    return TFileDialogs::Get();
}

QStringList QtNameFilters(const QString& Filter)
{
    QStringList Result;
    const QStringList Parts = Filter.split(u'|');
    for (qsizetype I = 0; I + 1 < Parts.size(); I += 2) {
        QString Description = Parts[I].trimmed();
        QString Patterns = Parts[I + 1].trimmed();
        Patterns.replace(u';', u' ');
        // "Claims (*.qve)" already names its patterns; Qt reads the last
        // parenthesised group, so keep only one.
        static const QRegularExpression Trailing(QStringLiteral("\\s*\\([^()]*\\)$"));
        Description.remove(Trailing);
        Result.append(Description + QStringLiteral(" (") + Patterns + u')');
    }
    return Result;
}

QString WithDefaultExt(const QString& FileName, const QString& DefaultExt)
{
    if (FileName.isEmpty() || DefaultExt.isEmpty())
        return FileName;
    if (!QFileInfo(FileName).suffix().isEmpty())
        return FileName;
    if (FileName.endsWith(u'.'))
        return FileName + DefaultExt;
    return FileName + u'.' + DefaultExt;
}

bool TOpenDialog::Execute()
{
    TFileDialogRequest R;
    R.Kind = Kind();
    R.Owner = FOwner;
    R.Title = Title;
    R.InitialDir = InitialDir;
    R.FileName = FileName;
    R.Filter = Filter;
    R.DefaultExt = DefaultExt;
    R.AllowMultiSelect = AllowMultiSelect && Kind() == fdOpen;
    R.OverwritePrompt = OverwritePrompt();
    R.PicturePreview = PicturePreview();
    TFileDialogResult Result = FileDialogService().Execute(R);
    if (!Result.Accepted || Result.Files.isEmpty())
        return false;
    Files.clear();
    for (const QString& F : Result.Files)
        Files.append(QDir::toNativeSeparators(WithDefaultExt(F, DefaultExt)));
    FileName = Files.first();
    return true;
}

bool SelectDirectory(QString& Directory, const QString& Caption, QWidget* Owner)
{
    TFileDialogRequest R;
    R.Kind = fdFolder;
    R.Owner = Owner;
    R.Title = Caption;
    R.InitialDir = Directory;
    for (;;) {
        TFileDialogResult Result = FileDialogService().Execute(R);
        if (!Result.Accepted || Result.Files.isEmpty())
            return false;
        QString Chosen = Result.Files.first();
        if (QFileInfo(Chosen).isDir()) {
            Directory = Chosen;
            return true;
        }
        if (MessageDlg(QStringLiteral("The specified directory does not exist. Create it?"), mtConfirmation,
                       {mbYes, mbNo})
            != mrYes) {
            R.InitialDir = Chosen;
            continue;
        }
        if (!QDir().mkpath(Chosen) || !QFileInfo(Chosen).isDir()) {
            // As the picker's own OK button would: the error, and the
            // picker again for another choice.
            Application().ShowException(QStringLiteral("Unable to create directory"));
            R.InitialDir = Chosen;
            continue;
        }
        Directory = Chosen;
        return true;
    }
}

#include "exchange/BCSInterface.h"

#include "data/AppData.h"
#include "lib/QVFile.h"
#include "platform/db/DBDataSet.h"
#include "platform/db/DBField.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Application.h"
#include "platform/zip/UnzipFile.h"
#include "platform/zip/ZipFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <QPointer>

#include <functional>
#include <memory>

namespace {

const QString ProgramKey = QStringLiteral("STORMLEDGER");

// The last backslash of a Windows path splits folder and file name.
QString WindowsFolder(const QString& Path)
{
    return Path.left(Path.lastIndexOf(QLatin1Char('\\')));
}

QString WindowsFileName(const QString& Path)
{
    return Path.mid(Path.lastIndexOf(QLatin1Char('\\')) + 1);
}

QString LocalFolderOf(const QString& WindowsPath)
{
    return QFileInfo(WindowsToLocalPath(WindowsPath)).path() + QLatin1Char('/');
}

QByteArray ReadWholeFile(const QString& FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file %1").arg(FileName));
    QByteArray Bytes = File.readAll();
    if (File.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Cannot read file %1: %2").arg(FileName, File.errorString()));
    return Bytes;
}

void WriteWholeFile(const QString& FileName, const QByteArray& Bytes)
{
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) || File.write(Bytes) != Bytes.size()
        || !File.flush())
        throw Exception(QStringLiteral("Cannot write file %1: %2").arg(FileName, File.errorString()));
}

// Each step of a run undoes itself when the run ends, however it ends, in
// the reverse order of the steps reached.
class TScopeExit {
public:
    template <class F> explicit TScopeExit(F Action) : FAction(std::move(Action)) { }
    ~TScopeExit()
    {
        if (FAction) {
            try {
                FAction();
            } catch (...) {
                // A clean-up step never hides the error of the run.
            }
        }
    }
    void Release() { FAction = nullptr; }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

private:
    std::function<void()> FAction;
};

// The error of a run whose claim folder is kept because its work could not
// be zipped back into the claim.
class EEstimateKept : public Exception {
public:
    using Exception::Exception;
};

void FillRunAndZip(TDataSet& ClaimTable, TField& E, const QString& TmpZip, const QString& ClaimDir,
                   const QString& ClaimKey)
{
    if (E.IsNull()) {
        WriteGeneralDat(ClaimTable, ClaimDir);
    } else {
        WriteWholeFile(TmpZip, E.AsBytes());
        auto Unzip = std::make_unique<TUnzipFile>();
        Unzip->lpszZipFile = TmpZip;
        Unzip->lpszFileSpec = QStringLiteral("*.*");
        Unzip->lpszDestination = ClaimDir;
        if (!Unzip->Execute(UNZIP_EXTRACT))
            throw Exception(QStringLiteral("EditBCSEstimate: UNZIP Error %1").arg(Unzip->ErrorCode()));
    }

    RunBCS(ProgramKey, ClaimKey);

    auto Zip = std::make_unique<TZipFile>();
    Zip->lpszZipFile = TmpZip;
    // Quoted: the item list splits at blanks, and a Wine prefix may hold some.
    Zip->lpszItemList = QLatin1Char('"') + ClaimDir + QStringLiteral("*.*\"");
    Zip->lpszExcludeFollowing = QStringLiteral("NAME.TXT");
    Zip->CompFactor = 9;
    Zip->Options = TZipFlags(NoDirectoryNamesFlag) | ExcludeFollowingFlag;
    QFile::remove(TmpZip);
    if (!Zip->Execute(ZIP_ADD))
        // What the estimating program wrote in this run is only in that
        // folder now: keep it and say where it is.
        throw EEstimateKept(
            QStringLiteral("EditBCSEstimate: ZIP Error %1. The estimate of this run is kept in %2")
                .arg(Zip->ErrorCode())
                .arg(QDir::toNativeSeparators(ClaimDir)));
    E.SetAsBytes(ReadWholeFile(TmpZip));
}

}  // namespace

QString BCSExePath()
{
    return QStringLiteral("c:\\bcs31\\bcs.exe");
}

QString WindowsToLocalPath(const QString& WindowsPath)
{
    QString Prefix = qEnvironmentVariable("WINEPREFIX");
    if (Prefix.isEmpty())
        Prefix = QDir::homePath() + QStringLiteral("/.wine");
    QString Rest = WindowsPath;
    if (Rest.size() >= 2 && Rest[1] == QLatin1Char(':'))
        Rest = Rest.mid(2);
    Rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!Rest.startsWith(QLatin1Char('/')))
        Rest.prepend(QLatin1Char('/'));
    return QDir::cleanPath(Prefix + QStringLiteral("/drive_c") + Rest);
}

bool BCSInstalled()
{
    return QFileInfo(WindowsToLocalPath(BCSExePath())).isFile();
}

QString BCSBatchFileName()
{
    return AppDataBaseFolder() + QStringLiteral("BCS.BAT");
}

QByteArray BCSBatchFileText()
{
    const QString Exe = BCSExePath();
    const QString Lines[] = {
        QStringLiteral("@ECHO OFF"),
        Exe.left(2),
        QStringLiteral("CD ") + WindowsFolder(Exe),
        WindowsFileName(Exe) + QStringLiteral(" %1 %2 %3 %4 %5 %6 %7 %8 %9"),
        QStringLiteral("CLS"),
    };
    QByteArray Text;
    for (const QString& Line : Lines)
        Text += Line.toLatin1() + "\r\n";
    return Text;
}

void WriteBCSBatchFile()
{
    const QString FileName = BCSBatchFileName();
    const QByteArray Text = BCSBatchFileText();
    QSaveFile File(FileName);
    // Flushed first: a commit alone reports a short write (a full disk) as success.
    if (!File.open(QIODevice::WriteOnly) || File.write(Text) != Text.size() || !File.flush()
        || !File.commit())
        throw Exception(QStringLiteral("Cannot create file %1").arg(FileName));
}

QString BCSArguments(const QString& DirKey, const QString& ClaimKey)
{
    QString Params;
    if (!DirKey.isEmpty())
        Params += QStringLiteral(" /d\"%1\"").arg(DirKey);
    if (!ClaimKey.isEmpty())
        Params += QStringLiteral(" /f\"%1\"").arg(ClaimKey);
    return Params;
}

void RunBCS(const QString& DirKey, const QString& ClaimKey)
{
    const QString Params = BCSArguments(DirKey, ClaimKey);
    WriteBCSBatchFile();
    const QString Batch = BCSBatchFileName();
    XShellExecute(TApplication::Instance().MainForm(), Batch, QString(), QStringLiteral("open"),
                  QFileInfo(Batch).path(), Params, true);
}

void EditBCSEstimate(TDataSet& ClaimTable)
{
    if (!BCSInstalled())
        throw Exception(QStringLiteral("BCS is not installed properly"));
    TField& E = ClaimTable.FieldByName(QStringLiteral("Estimate"));

    const QString TmpZip = GetTmpFileName();
    TScopeExit DeleteTmpZip([&] { QFile::remove(TmpZip); });

    TApplication& App = TApplication::Instance();
    App.Minimize();
    TScopeExit RestoreApp([&] { App.Restore(); });

    QPointer<QWidget> Main = App.MainForm();
    if (Main)
        Main->setEnabled(false);
    TScopeExit EnableMain([&] {
        if (Main)
            Main->setEnabled(true);
    });

    QString ProgDir;
    QString DirKey = ProgramKey;
    FindOrCreateNamedDir(LocalFolderOf(BCSExePath()) + QStringLiteral("LOSSDATA/"), QStringLiteral("DIR"),
                         QString(), ProgDir, DirKey);

    QString ClaimDir;
    QString ClaimKey;
    FindOrCreateNamedDir(ProgDir, QStringLiteral("CLAIM"), QStringLiteral("CLAIM"), ClaimDir, ClaimKey);
    try {
        FillRunAndZip(ClaimTable, E, TmpZip, ClaimDir, ClaimKey);
    } catch (const EEstimateKept&) {
        throw;  // the folder holds this run's work: it stays
    } catch (...) {
        try {
            RemoveClaimDir(ClaimDir);
        } catch (...) {
            // The first error is the one the user needs to see.
        }
        throw;
    }
    RemoveClaimDir(ClaimDir);
}

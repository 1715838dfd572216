#include "platform/zip/UnzipFile.h"
#include "platform/zip/ZipFile.h"

#include "tests/platform/zip/ZipTestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes an archive with Python: each argument after the path and the mode is
// name=content (the content repeated 1000 times); the modes "small" and
// "crc" then patch the headers of the first member.
const char* const MakeScript = R"(
import struct, sys, zipfile
path, mode = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
    for item in sys.argv[3:]:
        name, _, content = item.partition('=')
        z.writestr(zipfile.ZipInfo(name, (2020, 5, 17, 10, 30, 0)), content.encode() * 1000,
                   compress_type=zipfile.ZIP_DEFLATED)
data = bytearray(open(path, 'rb').read())
cd = data.find(b'PK\x01\x02')
if mode == 'small':      # the member declares 10 bytes but holds more
    struct.pack_into('<I', data, 22, 10)
    struct.pack_into('<I', data, cd + 24, 10)
elif mode == 'crc':      # the check sum is wrong
    struct.pack_into('<I', data, 14, 0x12345678)
    struct.pack_into('<I', data, cd + 16, 0x12345678)
open(path, 'wb').write(data)
)";

class UnzipFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("out/dest")))); }
    QString Path(const QString& name) const { return FDir.filePath(name); }

    QString MakeArchive(const QString& name, const QString& mode, const QStringList& members)
    {
        const QString path = Path(name);
        const QByteArray out = RunPython(QString::fromLatin1(MakeScript), QStringList{path, mode} + members);
        EXPECT_FALSE(out.startsWith("FAILED")) << out.constData();
        return path;
    }

    QTemporaryDir FDir;
};

}  // namespace

TEST_F(UnzipFile, ReadsWhatTheZipToolWrites)
{
    const QByteArray bytes = MixedBytes(500000, 7);
    const QString source = Path(QStringLiteral("Site photo notes.txt"));
    WriteAll(source, bytes);
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime(QDate(2024, 3, 9), QTime(14, 22, 10)), QFileDevice::FileModificationTime);
    }
    const QString archive = Path(QStringLiteral("tool.zip"));
    ASSERT_EQ(RunTool(QStringLiteral("zip"), {QStringLiteral("-9jq"), archive, source}), 0);

    TUnzipFile unzip;
    unzip.lpszZipFile = archive;
    unzip.lpszFileSpec = QStringLiteral("*.*");
    unzip.lpszDestination = Path(QStringLiteral("out/dest"));
    ASSERT_TRUE(unzip.Execute(UNZIP_EXTRACT)) << unzip.ErrorCode();
    const QString written = Path(QStringLiteral("out/dest/Site photo notes.txt"));
    EXPECT_EQ(ReadAll(written), bytes);
    EXPECT_EQ(QFileInfo(written).lastModified(), QDateTime(QDate(2024, 3, 9), QTime(14, 22, 10)));
    EXPECT_EQ(FolderEntries(Path(QStringLiteral("out/dest"))), QStringList{"Site photo notes.txt"});
}

TEST_F(UnzipFile, RenameCallbackChoosesTheTarget)
{
    // The attachment's way: whatever the member is called, it becomes the
    // one file the callback names, replacing it and keeping its mode.
    const QString archive = MakeArchive(QStringLiteral("a.zip"), QStringLiteral("plain"), {"report.pdf=pdf"});
    const QString target = Path(QStringLiteral("out/tmpA1B2.TMP"));
    WriteAll(target, "");
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    TUnzipFile unzip;
    unzip.lpszZipFile = archive;
    unzip.lpszDestination = Path(QStringLiteral("out/"));
    unzip.Options = OverWriteFlag | OneMemberFlag;
    QStringList seen;
    unzip.OnRenameCallback = [&](TUnzipRenameRecord& rename) {
        seen.append(rename.MemberName + QLatin1Char('|') + rename.FileName);
        rename.FileName = target;
    };
    ASSERT_TRUE(unzip.Execute(UNZIP_EXTRACT)) << unzip.ErrorCode();
    EXPECT_EQ(seen, QStringList{"report.pdf|" + Path(QStringLiteral("out/report.pdf"))});
    EXPECT_EQ(ReadAll(target), QByteArray("pdf").repeated(1000));
    EXPECT_EQ(ModeOf(target), 0600u);
    EXPECT_EQ(FolderEntries(Path(QStringLiteral("out"))), (QStringList{"dest", "tmpA1B2.TMP"}));
}

TEST_F(UnzipFile, OverwriteAndFileSpec)
{
    const QString archive = MakeArchive(QStringLiteral("two.zip"), QStringLiteral("plain"),
                                        {"NAME.TXT=new", "est.db=rows", "notes.txt=n"});
    const QString dest = Path(QStringLiteral("out/dest/"));
    WriteAll(dest + QStringLiteral("NAME.TXT"), "CLAIM0000000042");
    TUnzipFile keep;  // no OverWriteFlag: an existing file stays
    keep.lpszZipFile = archive;
    keep.lpszDestination = dest;
    ASSERT_TRUE(keep.Execute(UNZIP_EXTRACT));
    EXPECT_EQ(ReadAll(dest + QStringLiteral("NAME.TXT")), QByteArray("CLAIM0000000042"));
    EXPECT_EQ(ReadAll(dest + QStringLiteral("est.db")), QByteArray("rows").repeated(1000));

    TUnzipFile some;
    some.lpszZipFile = archive;
    some.lpszFileSpec = QStringLiteral("*.TXT");
    some.lpszDestination = Path(QStringLiteral("out"));
    some.Options = OverWriteFlag;
    ASSERT_TRUE(some.Execute(UNZIP_EXTRACT));
    EXPECT_EQ(FolderEntries(Path(QStringLiteral("out"))), (QStringList{"NAME.TXT", "dest", "notes.txt"}));

    some.lpszFileSpec = QStringLiteral("*.pdf");
    EXPECT_FALSE(some.Execute(UNZIP_EXTRACT));
    EXPECT_EQ(some.ErrorCode(), urNotFound);
}

TEST_F(UnzipFile, HostileArchivesWriteNothing)
{
    const QString notZip = Path(QStringLiteral("notzip.zip"));
    WriteAll(notZip, "PK but not really");
    const QString encrypted = Path(QStringLiteral("secret.zip"));
    WriteAll(Path(QStringLiteral("s.txt")), "secret");
    ASSERT_EQ(RunTool(QStringLiteral("zip"),
                      {QStringLiteral("-jq"), QStringLiteral("-P"), QStringLiteral("pw"), encrypted,
                       Path(QStringLiteral("s.txt"))}),
              0);
    const struct {
        const char* what;
        QString archive;
        int result;
    } cases[] = {
        {"two members", MakeArchive("two.zip", "plain", {"a.txt=a", "b.txt=b"}), urSeveralMembers},
        {"climbs out", MakeArchive("up.zip", "plain", {"../x=evil"}), urUnsafeName},
        {"absolute", MakeArchive("abs.zip", "plain", {"/etc/x=evil"}), urUnsafeName},
        {"in a folder", MakeArchive("sub.zip", "plain", {"sub/x=evil"}), urUnsafeName},
        {"backslash folder", MakeArchive("bs.zip", "plain", {"..\\x=evil"}), urUnsafeName},
        {"folder entry", MakeArchive("dir.zip", "plain", {"x/="}), urUnsafeName},
        {"dot dot", MakeArchive("dd.zip", "plain", {"..=evil"}), urUnsafeName},
        {"larger than declared", MakeArchive("small.zip", "small", {"x.bin=zeros"}), urOversize},
        {"bad check sum", MakeArchive("crc.zip", "crc", {"x.bin=data"}), urDamagedMember},
        {"encrypted", encrypted, urUnsupported},
        {"not a zip", notZip, urNoZip},
        {"missing", Path(QStringLiteral("missing.zip")), urNoZip},
    };
    const QString target = Path(QStringLiteral("out/dest/target"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(target, "untouched");
        TUnzipFile unzip;
        unzip.lpszZipFile = c.archive;
        unzip.lpszDestination = Path(QStringLiteral("out/dest/"));
        unzip.Options = OverWriteFlag | OneMemberFlag;
        unzip.OnRenameCallback = [&](TUnzipRenameRecord& rename) { rename.FileName = target; };
        EXPECT_FALSE(unzip.Execute(UNZIP_EXTRACT));
        EXPECT_EQ(unzip.ErrorCode(), c.result);
        EXPECT_EQ(ReadAll(target), QByteArray("untouched"));
        EXPECT_EQ(FolderEntries(Path(QStringLiteral("out/dest"))), QStringList{"target"});
        EXPECT_EQ(FolderEntries(Path(QStringLiteral("out"))), QStringList{"dest"});

        // Without the callback the names are refused just the same.
        TUnzipFile plain;
        plain.lpszZipFile = c.archive;
        plain.lpszDestination = Path(QStringLiteral("out/dest/"));
        plain.Options = OneMemberFlag;
        EXPECT_FALSE(plain.Execute(UNZIP_EXTRACT));
        EXPECT_EQ(FolderEntries(Path(QStringLiteral("out/dest"))), QStringList{"target"});
        EXPECT_FALSE(QFile::exists(Path(QStringLiteral("out/x"))));
    }
}

TEST_F(UnzipFile, DiskFullKeepsTheTarget)
{
    const QString source = Path(QStringLiteral("big.bin"));
    WriteAll(source, MixedBytes(2'000'000, 3));
    const QString archive = Path(QStringLiteral("big.zip"));
    TZipFile zip;
    zip.lpszZipFile = archive;
    zip.lpszItemList = source;
    zip.CompFactor = 9;
    zip.Options = NoDirectoryNamesFlag;
    ASSERT_TRUE(zip.Execute(ZIP_ADD));
    const QString target = Path(QStringLiteral("out/dest/big.bin"));
    WriteAll(target, "old");
    TUnzipFile unzip;
    unzip.lpszZipFile = archive;
    unzip.lpszDestination = Path(QStringLiteral("out/dest"));
    unzip.Options = OverWriteFlag;
    {
        TFileSizeLimit limit(1'000'000);
        EXPECT_FALSE(unzip.Execute(UNZIP_EXTRACT));
    }
    EXPECT_EQ(unzip.ErrorCode(), urDisk);
    EXPECT_EQ(ReadAll(target), QByteArray("old"));
    EXPECT_EQ(FolderEntries(Path(QStringLiteral("out/dest"))), QStringList{"big.bin"});
    EXPECT_TRUE(unzip.Execute(UNZIP_EXTRACT));
    EXPECT_EQ(ReadAll(target), ReadAll(source));
}

TEST_F(UnzipFile, EmptyAndAccentedFilesRoundTrip)
{
    for (const auto& [Name, Bytes] :
         {std::pair{QStringLiteral("empty.txt"), QByteArray()},
          std::pair{QStringLiteral("Rapport d'expertise \u00e9t\u00e9.pdf"), MixedBytes(70000, 9)}}) {
        SCOPED_TRACE(Name.toStdString());
        const QString Source = Path(Name);
        WriteAll(Source, Bytes);
        const QString Archive = Path(QStringLiteral("one.zip"));
        QFile::remove(Archive);
        TZipFile Zip;
        Zip.lpszZipFile = Archive;
        Zip.lpszItemList = QLatin1Char('"') + Source + QLatin1Char('"');
        Zip.CompFactor = 9;
        Zip.Options = NoDirectoryNamesFlag;
        ASSERT_TRUE(Zip.Execute(ZIP_ADD)) << Zip.ErrorCode();
        // Python reads the name as the file's, UTF-8 flagged.
        EXPECT_EQ(RunPython(QStringLiteral(
                                "import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).namelist()[0])"),
                            {Archive})
                      .trimmed(),
                  Name.toUtf8());
        const QString Target = Path(QStringLiteral("out/copy"));
        TUnzipFile Unzip;
        Unzip.lpszZipFile = Archive;
        Unzip.lpszDestination = Path(QStringLiteral("out"));
        Unzip.Options = OverWriteFlag | OneMemberFlag;
        Unzip.OnRenameCallback = [&](TUnzipRenameRecord& Rename) { Rename.FileName = Target; };
        ASSERT_TRUE(Unzip.Execute(UNZIP_EXTRACT)) << Unzip.ErrorCode();
        EXPECT_EQ(ReadAll(Target), Bytes);
        EXPECT_TRUE(QFile::exists(Target));
    }
}

#include "platform/zip/ZipFile.h"

#include "tests/platform/zip/ZipTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What Python's zipfile reads from an archive: each member's name, method,
// size and SHA-256, after testzip() has checked every CRC.
const char* const ListScript = R"(
import hashlib, json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    bad = z.testzip()
    print(json.dumps({"bad": bad, "members": [
        {"name": i.filename, "method": i.compress_type, "size": i.file_size, "dir": i.is_dir(),
         "sha": hashlib.sha256(z.read(i)).hexdigest()} for i in z.infolist()]}))
)";

QJsonObject PythonList(const QString& archive)
{
    const QByteArray out = RunPython(QString::fromLatin1(ListScript), {archive});
    EXPECT_FALSE(out.startsWith("FAILED")) << out.constData();
    return QJsonDocument::fromJson(out).object();
}

QString Sha(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

class ZipFile : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return FDir.filePath(name); }
    QString Make(const QString& name, const QByteArray& bytes)
    {
        const QString path = Path(name);
        QDir().mkpath(QFileInfo(path).path());
        WriteAll(path, bytes);
        return path;
    }

    QTemporaryDir FDir;
};

}  // namespace

TEST_F(ZipFile, OneFileWithBlanksAsTheAttachmentsStoreIt)
{
    const QByteArray bytes = MixedBytes(300000);
    const QString file = Make(QStringLiteral("in/Roof estimate (final) v2.pdf"), bytes);
    const QString archive = Path(QStringLiteral("tmp1234.TMP"));
    TZipFile zip;
    zip.lpszZipFile = archive;
    zip.lpszItemList = QLatin1Char('"') + file + QLatin1Char('"');
    zip.CompFactor = 9;
    zip.Options = NoDirectoryNamesFlag;
    ASSERT_TRUE(zip.Execute(ZIP_ADD));
    EXPECT_EQ(zip.ErrorCode(), 0);

    const QJsonObject list = PythonList(archive);
    EXPECT_TRUE(list.value(QStringLiteral("bad")).isNull());
    const QJsonArray members = list.value(QStringLiteral("members")).toArray();
    ASSERT_EQ(members.size(), 1);
    const QJsonObject m = members.at(0).toObject();
    EXPECT_EQ(m.value(QStringLiteral("name")).toString(), QStringLiteral("Roof estimate (final) v2.pdf"));
    EXPECT_EQ(m.value(QStringLiteral("method")).toInt(), 8);  // deflate
    EXPECT_EQ(m.value(QStringLiteral("sha")).toString(), Sha(bytes));
    EXPECT_LT(QFileInfo(archive).size(), bytes.size());

    // The unzip tool reads it too, and the archive is private to its owner.
    QByteArray out;
    EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive}, &out), 0) << out.constData();
    EXPECT_EQ(ModeOf(archive), 0600u);
    EXPECT_EQ(FolderEntries(FDir.path()), (QStringList{"in", "tmp1234.TMP"}));  // nothing else left
}

TEST_F(ZipFile, FolderWildcardWithExcludedKeyFile)
{
    // The estimate's form: every plain file of a folder but NAME.TXT.
    Make(QStringLiteral("CLAIM042/NAME.TXT"), "CLAIM0000000042");
    Make(QStringLiteral("CLAIM042/GENERAL.DAT"), QByteArray(483, 'g'));
    Make(QStringLiteral("CLAIM042/est.db"), "estimate rows");
    Make(QStringLiteral("CLAIM042/noext"), "no extension");
    Make(QStringLiteral("CLAIM042/sub/inner.txt"), "in a sub-folder");
    TZipFile zip;
    zip.lpszZipFile = Path(QStringLiteral("estimate.zip"));
    zip.lpszItemList = Path(QStringLiteral("CLAIM042/")) + QStringLiteral("*.*");
    zip.lpszExcludeFollowing = QStringLiteral("name.txt");
    zip.CompFactor = 9;
    zip.Options = NoDirectoryNamesFlag | ExcludeFollowingFlag;
    ASSERT_TRUE(zip.Execute(ZIP_ADD)) << zip.ErrorCode();
    QStringList names;
    for (const auto& m : PythonList(zip.lpszZipFile).value(QStringLiteral("members")).toArray())
        names.append(m.toObject().value(QStringLiteral("name")).toString());
    names.sort();
    EXPECT_EQ(names, (QStringList{"GENERAL.DAT", "est.db", "noext"}));

    // Without the flag the exclusion list is not applied.
    TZipFile all;
    all.lpszZipFile = Path(QStringLiteral("all.zip"));
    all.lpszItemList = zip.lpszItemList;
    all.lpszExcludeFollowing = QStringLiteral("NAME.TXT");
    all.Options = NoDirectoryNamesFlag;
    ASSERT_TRUE(all.Execute(ZIP_ADD));
    EXPECT_EQ(PythonList(all.lpszZipFile).value(QStringLiteral("members")).toArray().size(), 4);
}

TEST_F(ZipFile, StoreAndFolderNames)
{
    const QString file = Make(QStringLiteral("a/b/c.txt"), "plain");
    TZipFile zip;
    zip.lpszZipFile = Path(QStringLiteral("stored.zip"));
    zip.lpszItemList = file;
    zip.CompFactor = 0;
    ASSERT_TRUE(zip.Execute(ZIP_ADD));
    const QJsonObject m
        = PythonList(zip.lpszZipFile).value(QStringLiteral("members")).toArray().at(0).toObject();
    EXPECT_EQ(m.value(QStringLiteral("method")).toInt(), 0);
    // Without NoDirectoryNamesFlag the path is kept, but never from the root.
    EXPECT_EQ(m.value(QStringLiteral("name")).toString(), QDir::cleanPath(file).mid(1));
}

TEST_F(ZipFile, AddsToAnExistingArchiveKeepingItsMode)
{
    const QString archive = Path(QStringLiteral("kept.zip"));
    TZipFile first;
    first.lpszZipFile = archive;
    first.lpszItemList = Make(QStringLiteral("one.txt"), "one");
    first.Options = NoDirectoryNamesFlag;
    ASSERT_TRUE(first.Execute(ZIP_ADD));
    QFile::setPermissions(archive, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    TZipFile second;
    second.lpszZipFile = archive;
    second.lpszItemList = Make(QStringLiteral("two.txt"), "two");
    second.Options = NoDirectoryNamesFlag;
    ASSERT_TRUE(second.Execute(ZIP_ADD));
    EXPECT_EQ(PythonList(archive).value(QStringLiteral("members")).toArray().size(), 2);
    EXPECT_EQ(ModeOf(archive), 0640u);
}

TEST_F(ZipFile, FailedRunsLeaveNothingBehind)
{
    const QString good = Make(QStringLiteral("good.txt"), "good");
    const QString notZip = Make(QStringLiteral("notzip.zip"), "this is not an archive");
    QDir().mkpath(Path(QStringLiteral("afolder.zip")));
    const struct {
        const char* what;
        QString archive;
        QString items;
        int factor;
        int action;
        int result;
    } cases[] = {
        {"missing file", Path("a.zip"), Path("missing.txt"), 9, ZIP_ADD, zrOpen},
        {"folder as item", Path("a.zip"), FDir.path(), 9, ZIP_ADD, zrOpen},
        {"no match", Path("a.zip"), Path("*.none"), 9, ZIP_ADD, zrNothing},
        {"empty list", Path("a.zip"), QString(), 9, ZIP_ADD, zrNothing},
        {"no archive name", QString(), good, 9, ZIP_ADD, zrName},
        {"unknown action", Path("a.zip"), good, 9, 8, zrParams},
        {"factor 12", Path("a.zip"), good, 12, ZIP_ADD, zrParams},
        {"not a zip", notZip, good, 9, ZIP_ADD, zrFormat},
        {"archive is a folder", Path("afolder.zip"), good, 9, ZIP_ADD, zrCreate},
        {"no such folder", Path("nofolder/a.zip"), good, 9, ZIP_ADD, zrTemp},
    };
    const QStringList before = FolderEntries(FDir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TZipFile zip;
        zip.lpszZipFile = c.archive;
        zip.lpszItemList = c.items;
        zip.CompFactor = c.factor;
        zip.Options = NoDirectoryNamesFlag;
        EXPECT_FALSE(zip.Execute(c.action));
        EXPECT_EQ(zip.ErrorCode(), c.result);
        EXPECT_EQ(FolderEntries(FDir.path()), before);
    }
    EXPECT_EQ(ReadAll(notZip), QByteArray("this is not an archive"));
}

TEST_F(ZipFile, DiskFullLeavesNoArchive)
{
    const QString file = Make(QStringLiteral("big.bin"), MixedBytes(2'000'000));
    const QString archive = Path(QStringLiteral("full.zip"));
    TZipFile zip;
    zip.lpszZipFile = archive;
    zip.lpszItemList = file;
    zip.CompFactor = 9;
    zip.Options = NoDirectoryNamesFlag;
    {
        TFileSizeLimit limit(100'000);
        EXPECT_FALSE(zip.Execute(ZIP_ADD));
    }
    EXPECT_EQ(zip.ErrorCode(), zrWrite);
    EXPECT_EQ(FolderEntries(FDir.path()), QStringList{"big.bin"});
}

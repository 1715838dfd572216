#include "lib/QVFile.h"

#include "platform/sys/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Points $TMPDIR at a folder for one test.
class TTmpDir {
public:
    explicit TTmpDir(const QString& dir)
        : FOld(qgetenv("TMPDIR")), FWasSet(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(dir));
    }
    ~TTmpDir()
    {
        if (FWasSet)
            qputenv("TMPDIR", FOld);
        else
            qunsetenv("TMPDIR");
    }

private:
    QByteArray FOld;
    bool FWasSet;
};

QString ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}

}  // namespace

TEST(QVFile, TmpFileNamesAreNewEmptyFiles)
{
    QTemporaryDir dir;
    TTmpDir tmp(dir.path());
    const QString a = GetTmpFileName();
    const QString b = GetTmpFileName();
    EXPECT_NE(a, b);
    for (const QString& name : {a, b}) {
        const QFileInfo info(name);
        EXPECT_TRUE(info.isFile());
        EXPECT_EQ(info.size(), 0);
        EXPECT_EQ(info.path(), dir.path());
        EXPECT_TRUE(info.fileName().startsWith(QLatin1String("tmp")));
        EXPECT_TRUE(info.fileName().endsWith(QLatin1String(".TMP")));
    }
    EXPECT_TRUE(QFile::remove(a));
    EXPECT_TRUE(QFileInfo::exists(b));
}

TEST(QVFile, TmpFileNamePathInAGivenFolder)
{
    QTemporaryDir dir;
    const QString outbox = dir.filePath(QStringLiteral("Outbox/"));
    ASSERT_TRUE(QDir().mkdir(outbox));
    const QString upd = GetTmpFileNamePath(outbox, QStringLiteral("UPD"));
    EXPECT_TRUE(QFileInfo(upd).fileName().startsWith(QLatin1String("UPD")));
    EXPECT_EQ(QFileInfo(upd).absolutePath(), QDir(outbox).absolutePath());
    EXPECT_EQ(QFileInfo(upd).size(), 0);
    // Only the first three characters of the prefix are used.
    EXPECT_TRUE(QFileInfo(GetTmpFileNamePath(dir.path(), QStringLiteral("UPDATE")))
                    .fileName()
                    .contains(QRegularExpression(QStringLiteral("^UPD[0-9A-F]+\\.TMP$"))));
}

TEST(QVFile, ErrorTexts)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing"));
    EXPECT_EQ(ErrorOf([&] { GetTmpFileNamePath(missing, QStringLiteral("UPD")); }),
              QStringLiteral("GetTmpFileNamePath GetTempFileName error 2: No such file or directory"));
    TTmpDir tmp(missing);
    EXPECT_EQ(ErrorOf([] { GetTmpFileName(); }),
              QStringLiteral("GetTmpFileName GetTempFileName error 2: No such file or directory"));
}

TEST(QVFile, StripFileNameChars)
{
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("CL-2024/117,O.Brien,42"), QStringLiteral("CL-2024117,OBrien,42")},
        {QStringLiteral("a\"b.c/d:e<f>g\\h|i"), QStringLiteral("abcdefghi")},
        {QStringLiteral("keep, blanks * and ?"), QStringLiteral("keep, blanks * and ?")},
        {QString::fromUtf8("tab\there\nnew\x01\x1f\x7f\u00e9\u20ac"),
         QString::fromUtf8("tabherenew\x7f\u00e9\u20ac")},
        {QString(QChar(0)) + QStringLiteral("x"), QStringLiteral("x")},
        {QStringLiteral("..."), QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(StripFileNameChars(c.in), c.out);
    }
}

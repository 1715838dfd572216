#include "lib/QVVer.h"

#include "platform/sys/Exception.h"
#include "platform/sys/SysFiles.h"
#include "platform/sys/VersionInfo.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(QVVer, OwnExecutable)
{
    const QString version = GetVersionInfoString(ExecutablePath(), QStringLiteral("FileVersion"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(version).hasMatch())
        << qPrintable(version);
    EXPECT_EQ(version, CompiledFileVersion());
    EXPECT_EQ(GetVersionInfoString(ExecutablePath(), QStringLiteral("ProductName")), QStringLiteral("Stormledger"));
    EXPECT_EQ(GetVersionInfoString(ExecutablePath(), QStringLiteral("LegalTrademarks")), QString());
}

TEST(QVVer, Errors)
{
    QTemporaryDir dir;
    const struct { QString file; const char *text; } cases[] = {
        {dir.filePath(QStringLiteral("missing.exe")), "GetFileVersionInfoSize error 2: No such file or directory"},
        {QStringLiteral("/bin/sh"), "GetFileVersionInfoSize error 61: No data available"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        try {
            GetVersionInfoString(c.file, QStringLiteral("FileVersion"));
            ADD_FAILURE() << "no error";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.text));
        }
    }
}

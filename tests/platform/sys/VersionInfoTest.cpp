#include "platform/sys/SysFiles.h"
#include "platform/sys/VersionInfo.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>

TEST(VersionInfo, OwnExecutableCarriesTheResource)
{
    QByteArray resource;
    bool located = false;
    ASSERT_EQ(SysReadVersionResource(ExecutablePath(), resource, located), 0);
    EXPECT_TRUE(located);
    QString value;
    ASSERT_TRUE(VersionResourceValue(resource, QStringLiteral("\\VarFileInfo\\Translation"), value));
    EXPECT_EQ(value, QStringLiteral("040904E4"));
    ASSERT_TRUE(
        VersionResourceValue(resource, QStringLiteral("\\StringFileInfo\\040904E4\\FileVersion"), value));
    EXPECT_EQ(value, CompiledFileVersion());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(value).hasMatch());
    EXPECT_TRUE(value.startsWith(CompiledVersion()));
    EXPECT_TRUE(
        VersionResourceValue(resource, QStringLiteral("\\stringfileinfo\\040904e4\\productname"), value));
    EXPECT_EQ(value, QStringLiteral("Stormledger"));
    EXPECT_FALSE(
        VersionResourceValue(resource, QStringLiteral("\\StringFileInfo\\040904E4\\Comments"), value));
}

TEST(VersionInfo, FilesWithoutTheResource)
{
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    QByteArray exe;
    {
        QFile f(ExecutablePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        exe = f.readAll();
    }
    const struct {
        QString file;
        int error;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing")), ENOENT},
        {write("text", "just text"), ENOEXEC},
        {write("empty", ""), ENOEXEC},
        {write("cut", exe.left(100)), ENOEXEC},  // header only: no section table
        {QStringLiteral("/bin/sh"), ENODATA},  // a program of someone else
        {dir.path(), EISDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QByteArray resource = "stale";
        bool located = true;
        EXPECT_EQ(SysReadVersionResource(c.file, resource, located), c.error);
        EXPECT_TRUE(resource.isEmpty());
        EXPECT_FALSE(located);
    }
}

#include "lib/QVVer.h"

#include "platform/sys/Exception.h"
#include "platform/sys/SysFiles.h"
#include "platform/sys/VersionInfo.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstring>
#include <elf.h>
#include <gtest/gtest.h>

TEST(QVVer, OwnExecutable)
{
    const QString version = GetVersionInfoString(ExecutablePath(), QStringLiteral("FileVersion"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(version).hasMatch())
        << qPrintable(version);
    EXPECT_EQ(version, CompiledFileVersion());
    EXPECT_EQ(GetVersionInfoString(ExecutablePath(), QStringLiteral("ProductName")),
              QStringLiteral("Stormledger"));
    EXPECT_EQ(GetVersionInfoString(ExecutablePath(), QStringLiteral("LegalTrademarks")), QString());
}

namespace {

// A copy of this program whose version section points past the file's end.
QString BrokenCopy(const QTemporaryDir& dir)
{
    QFile self(ExecutablePath());
    if (!self.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = self.readAll();
    Elf64_Ehdr header;
    std::memcpy(&header, bytes.constData(), sizeof header);
    const auto section = [&](unsigned i) {
        return reinterpret_cast<Elf64_Shdr*>(bytes.data() + header.e_shoff + i * sizeof(Elf64_Shdr));
    };
    const char* names = bytes.constData() + section(header.e_shstrndx)->sh_offset;
    for (unsigned i = 0; i < header.e_shnum; ++i)
        if (std::strcmp(names + section(i)->sh_name, ".stormledger.version") == 0)
            section(i)->sh_offset = bytes.size() + 4096;
    QFile copy(dir.filePath(QStringLiteral("broken")));
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size())
        return {};
    return copy.fileName();
}

}  // namespace

TEST(QVVer, Errors)
{
    QTemporaryDir dir;
    const struct {
        QString file;
        const char* text;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing.exe")),
         "GetFileVersionInfoSize error 2: No such file or directory"},
        {QStringLiteral("/bin/sh"), "GetFileVersionInfoSize error 61: No data available"},
        {dir.path(), "GetFileVersionInfoSize error 21: Is a directory"},
        {BrokenCopy(dir), "GetFileVersionInfo error 5: Input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        try {
            GetVersionInfoString(c.file, QStringLiteral("FileVersion"));
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.text));
        }
    }
}

#include "platform/sys/VersionInfo.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <elf.h>

namespace {

constexpr char kSection[] = ".stormledger.version";
constexpr char kMagic[] = "SLVI1";

#define SL_STRINGS "\\StringFileInfo\\040904E4\\"

// Kept in the linked program even though nothing reads it in memory.
[[gnu::used, gnu::section(".stormledger.version")]] const char kResource[] =
    "SLVI1\0"
    "\\VarFileInfo\\Translation\0" "040904E4\0"
    SL_STRINGS "FileVersion\0" STORMLEDGER_FILE_VERSION "\0"
    SL_STRINGS "ProductVersion\0" STORMLEDGER_FILE_VERSION "\0"
    SL_STRINGS "ProductName\0" "Stormledger\0"
    SL_STRINGS "FileDescription\0" "Stormledger\0"
    SL_STRINGS "InternalName\0" "stormledger\0";

#undef SL_STRINGS

template <typename T>
bool ReadAt(QFile &file, qint64 offset, T &out)
{
    return file.seek(offset) && file.read(reinterpret_cast<char *>(&out), sizeof out) == qint64(sizeof out);
}

int ErrnoOf(const QFile &file)
{
    switch (file.error()) {
    case QFileDevice::NoError:
        return 0;
    case QFileDevice::PermissionsError:
        return EACCES;
    case QFileDevice::OpenError:
        return QFile::exists(file.fileName()) ? EACCES : ENOENT;
    default:
        return EIO;
    }
}

} // namespace

QString CompiledVersion()
{
    return QStringLiteral(STORMLEDGER_VERSION);
}

QString CompiledFileVersion()
{
    return QStringLiteral(STORMLEDGER_FILE_VERSION);
}

int SysReadVersionResource(const QString &fileName, QByteArray &resource)
{
    resource.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        const int error = ErrnoOf(file);
        return error ? error : EIO;
    }
    Elf64_Ehdr header;
    if (!ReadAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr)
        || header.e_shstrndx == SHN_UNDEF || header.e_shstrndx >= header.e_shnum)
        return ENOEXEC;

    const auto sectionAt = [&](unsigned index, Elf64_Shdr &section) {
        return ReadAt(file, qint64(header.e_shoff + index * sizeof(Elf64_Shdr)), section);
    };
    Elf64_Shdr names;
    if (!sectionAt(header.e_shstrndx, names))
        return ENOEXEC;
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section;
        if (!sectionAt(i, section))
            return ENOEXEC;
        if (section.sh_name >= names.sh_size || !file.seek(qint64(names.sh_offset + section.sh_name)))
            continue;
        if (file.read(sizeof kSection) != QByteArray(kSection, sizeof kSection))
            continue;
        if (section.sh_type == SHT_NOBITS || section.sh_size > 1 << 20 || !file.seek(qint64(section.sh_offset)))
            return ENOEXEC;
        resource = file.read(qint64(section.sh_size));
        if (resource.size() != qint64(section.sh_size) || !resource.startsWith(QByteArray(kMagic, sizeof kMagic))) {
            resource.clear();
            return ENOEXEC;
        }
        return 0;
    }
    return ENODATA;
}

bool VersionResourceValue(const QByteArray &resource, const QString &path, QString &value)
{
    const QList<QByteArray> parts = resource.split('\0');
    // parts[0] is the magic; then key, value, key, value ...
    for (qsizetype i = 1; i + 1 < parts.size(); i += 2) {
        if (QString::fromUtf8(parts[i]).compare(path, Qt::CaseInsensitive) == 0) {
            value = QString::fromUtf8(parts[i + 1]);
            return true;
        }
    }
    return false;
}

#include "platform/sys/VersionInfo.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kSection[] = ".stormledger.version";
constexpr char kMagic[] = "SLVI1";

#define SL_STRINGS "\\StringFileInfo\\040904E4\\"

// Kept in the linked program even though nothing reads it in memory.
[[gnu::used, gnu::section(".stormledger.version")]] const char kResource[]
    = "SLVI1\0"
      "\\VarFileInfo\\Translation\0"
      "040904E4\0" SL_STRINGS "FileVersion\0" STORMLEDGER_FILE_VERSION "\0" SL_STRINGS
      "ProductVersion\0" STORMLEDGER_FILE_VERSION "\0" SL_STRINGS "ProductName\0"
      "Stormledger\0" SL_STRINGS "FileDescription\0"
      "Stormledger\0" SL_STRINGS "InternalName\0"
      "stormledger\0";

#undef SL_STRINGS

// An open file, closed on every path.
class TFd {
public:
    explicit TFd(int fd) : FFd(fd) { }
    ~TFd()
    {
        if (FFd >= 0)
            close(FFd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

bool ReadBytes(int fd, quint64 offset, char* out, size_t size)
{
    while (size > 0) {
        const ssize_t n = pread(fd, out, size, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;  // the file ends early
        if (n <= 0)
            return false;
        out += n;
        size -= size_t(n);
        offset += quint64(n);
    }
    return true;
}

template <typename T> bool ReadAt(int fd, quint64 offset, T& out)
{
    return ReadBytes(fd, offset, reinterpret_cast<char*>(&out), sizeof out);
}

}  // namespace

QString CompiledVersion()
{
    return QStringLiteral(STORMLEDGER_VERSION);
}

QString CompiledFileVersion()
{
    return QStringLiteral(STORMLEDGER_FILE_VERSION);
}

int SysReadVersionResource(const QString& fileName, QByteArray& resource, bool& located)
{
    resource.clear();
    located = false;
    const TFd file(open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0)
        return errno;
    struct stat st;
    if (fstat(file.Get(), &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    const int fd = file.Get();
    Elf64_Ehdr header;
    if (!ReadAt(fd, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr)
        || header.e_shstrndx == SHN_UNDEF || header.e_shstrndx >= header.e_shnum)
        return ENOEXEC;

    const auto sectionAt = [&](unsigned index, Elf64_Shdr& section) {
        return ReadAt(fd, header.e_shoff + quint64(index) * sizeof(Elf64_Shdr), section);
    };
    Elf64_Shdr names;
    if (!sectionAt(header.e_shstrndx, names))
        return ENOEXEC;
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section;
        if (!sectionAt(i, section))
            return ENOEXEC;
        char name[sizeof kSection] = {};
        if (section.sh_name >= names.sh_size
            || !ReadBytes(fd, names.sh_offset + section.sh_name, name, sizeof name)
            || std::memcmp(name, kSection, sizeof kSection) != 0)
            continue;
        if (section.sh_type == SHT_NOBITS || section.sh_size > (1u << 20))
            return ENOEXEC;
        located = true;
        resource.resize(qsizetype(section.sh_size));
        if (!ReadBytes(fd, section.sh_offset, resource.data(), size_t(section.sh_size))) {
            const int error = errno;
            resource.clear();
            return error;
        }
        if (!resource.startsWith(QByteArray(kMagic, sizeof kMagic))) {
            resource.clear();
            return ENOEXEC;
        }
        return 0;
    }
    return ENODATA;
}

bool VersionResourceValue(const QByteArray& resource, const QString& path, QString& value)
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

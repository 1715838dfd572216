#include "tests/platform/zip/ZipTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

QByteArray RunPython(const QString& script, const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), script} + arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return "FAILED " + p.readAllStandardError();
    return p.readAllStandardOutput();
}

int RunTool(const QString& program, const QStringList& arguments, QByteArray* out)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    if (out)
        *out = p.readAll();
    return p.exitCode();
}

QByteArray ReadAll(const QString& fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& fileName, const QByteArray& bytes)
{
    QFile f(fileName);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray MixedBytes(qsizetype size, quint32 seed)
{
    // Runs of repeated words among random bytes: compresses to about half.
    QRandomGenerator random(seed);
    QByteArray bytes;
    bytes.reserve(size);
    static const char* words[] = {"roof ", "shingle ", "water damage ", "kitchen ", "adjuster "};
    while (bytes.size() < size) {
        if (random.bounded(2)) {
            bytes.append(words[random.bounded(5)]);
        } else {
            for (int i = 0; i < 16; ++i)
                bytes.append(static_cast<char>(random.bounded(256)));
        }
    }
    bytes.truncate(size);
    return bytes;
}

mode_t ModeOf(const QString& fileName)
{
    struct stat st;
    return stat(QFile::encodeName(fileName).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

QStringList FolderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

TFileSizeLimit::TFileSizeLimit(qint64 bytes)
{
    struct rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    FOldSoft = static_cast<qint64>(limit.rlim_cur);
    FOldHandler = reinterpret_cast<void*>(signal(SIGXFSZ, SIG_IGN));
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

TFileSizeLimit::~TFileSizeLimit()
{
    struct rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(FOldSoft);
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, reinterpret_cast<sighandler_t>(FOldHandler));
}

#include "platform/registry/RegHive.h"

#include "platform/registry/ClassesRootHive.h"
#include "platform/registry/FileHive.h"

#include <QDir>
#include <QMap>
#include <mutex>

QString RootKeyName(quint32 RootKey)
{
    switch (RootKey) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    default: return {};
    }
}

QString RegistryFolder(quint32 RootKey)
{
    const QString Moved = qEnvironmentVariable("STORMLEDGER_REGISTRY_DIR");
    if (!Moved.isEmpty())
        return QDir::cleanPath(Moved);
    if (RootKey == HKEY_LOCAL_MACHINE)
        return QStringLiteral("/etc/xdg/stormledger");
    QString Config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (Config.isEmpty() || QDir::isRelativePath(Config))
        Config = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(Config + QStringLiteral("/stormledger"));
}

QString HiveFileName(quint32 RootKey)
{
    return RegistryFolder(RootKey) + '/' + RootKeyName(RootKey) + QStringLiteral(".reg");
}

std::shared_ptr<TRegHive> HiveForRootKey(quint32 RootKey)
{
    static std::mutex Lock;
    static QMap<QString, std::shared_ptr<TRegHive>> Hives;
    static const auto ClassesRoot = std::make_shared<TClassesRootHive>();

    if (RootKey == HKEY_CLASSES_ROOT)
        return ClassesRoot;
    if (RootKey != HKEY_CURRENT_USER && RootKey != HKEY_LOCAL_MACHINE)
        return nullptr;
    // Keyed by file, so that a moved registry folder gets hives of its own.
    const QString File = HiveFileName(RootKey);
    std::lock_guard Guard(Lock);
    auto& Hive = Hives[File];
    if (!Hive)
        Hive = std::make_shared<TFileHive>(File, RootKeyName(RootKey), RootKey == HKEY_CURRENT_USER);
    return Hive;
}

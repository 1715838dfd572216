#include "RegistryTestFolder.h"

#include "platform/registry/RegHive.h"

#include <QFile>
#include <stdexcept>

TRegistryTestFolder::TRegistryTestFolder()
    : FSaved(qgetenv("STORMLEDGER_REGISTRY_DIR")),
      FHadSaved(qEnvironmentVariableIsSet("STORMLEDGER_REGISTRY_DIR"))
{
    if (!FDir.isValid())
        throw std::runtime_error("no temporary folder");
    qputenv("STORMLEDGER_REGISTRY_DIR", QFile::encodeName(FDir.path()));
}

TRegistryTestFolder::~TRegistryTestFolder()
{
    if (FHadSaved)
        qputenv("STORMLEDGER_REGISTRY_DIR", FSaved);
    else
        qunsetenv("STORMLEDGER_REGISTRY_DIR");
}

QString TRegistryTestFolder::UserHive() const
{
    return HiveFileName(HKEY_CURRENT_USER);
}

QString TRegistryTestFolder::MachineHive() const
{
    return HiveFileName(HKEY_LOCAL_MACHINE);
}

QByteArray TRegistryTestFolder::ReadFile(const QString& Name)
{
    QFile File(Name);
    if (!File.open(QIODevice::ReadOnly))
        return {};
    return File.readAll();
}

void TRegistryTestFolder::WriteFile(const QString& Name, const QByteArray& Bytes)
{
    QFile File(Name);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) || File.write(Bytes) != Bytes.size())
        throw std::runtime_error("cannot write fixture");
}

#include "QVRegTestFolder.h"

#include "platform/registry/RegHive.h"

#include <QFile>
#include <stdexcept>

TQVRegTestFolder::TQVRegTestFolder()
    : FSaved(qgetenv("STORMLEDGER_REGISTRY_DIR")),
      FHadSaved(qEnvironmentVariableIsSet("STORMLEDGER_REGISTRY_DIR"))
{
    if (!FDir.isValid())
        throw std::runtime_error("no temporary folder");
    qputenv("STORMLEDGER_REGISTRY_DIR", QFile::encodeName(FDir.path()));
}

TQVRegTestFolder::~TQVRegTestFolder()
{
    if (FHadSaved)
        qputenv("STORMLEDGER_REGISTRY_DIR", FSaved);
    else
        qunsetenv("STORMLEDGER_REGISTRY_DIR");
}

QByteArray TQVRegTestFolder::UserHiveText() const
{
    QFile File(HiveFileName(HKEY_CURRENT_USER));
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

void TQVRegTestFolder::WriteMachineHive(const QByteArray& Body) const
{
    QFile File(HiveFileName(HKEY_LOCAL_MACHINE));
    const QByteArray Text = "REGEDIT4\n\n" + Body;
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) || File.write(Text) != Text.size())
        throw std::runtime_error("cannot write the machine hive");
}

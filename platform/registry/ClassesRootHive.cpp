#include "platform/registry/ClassesRootHive.h"

#include "platform/registry/RegistryError.h"

#include <QMimeDatabase>

TClassesRootHive::TClassesRootHive() : FRootName(QStringLiteral("HKEY_CLASSES_ROOT")), FRoot(FRootName)
{ }

const TRegKeyNode* TClassesRootHive::Find(const QStringList& Path)
{
    if (!Path.isEmpty() && Path.front().startsWith('.') && Path.front().size() > 1
        && !FRoot.FindSubKey(Path.front())) {
        const auto Types = QMimeDatabase().mimeTypesForFileName(QStringLiteral("x") + Path.front());
        if (!Types.isEmpty()) {
            TRegValue Default;
            Default.Type = REG_SZ;
            Default.Text = Types.front().name();
            FRoot.AddSubKey(Path.front()).SetValue(std::move(Default));
        }
    }
    return FRoot.Find(Path);
}

void TClassesRootHive::Modify(const std::function<void(TRegKeyNode&)>&)
{
    throw ERegistryException(QStringLiteral("The registry hive %1 is read-only").arg(FRootName));
}

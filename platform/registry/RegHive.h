#pragma once

#include "platform/registry/RegKeyNode.h"

#include <QString>
#include <functional>
#include <memory>

// Root keys, with the values Windows gives them.
enum : quint32 {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
};

// One hive: a tree of keys the registry class reads and, where the hive is the
// program's own, writes back to its file after every change.
class TRegHive {
public:
    virtual ~TRegHive() = default;

    virtual const QString& RootName() const = 0;

    // Whether the program may change this hive at all.
    virtual bool CanWrite() const = 0;

    // The key at Path (below the root) as it stands now, or none. The pointer
    // lasts until the next call on this hive. None in a hive the user may not
    // read; raises ERegistryException when the hive's file cannot be parsed.
    virtual const TRegKeyNode* Find(const QStringList& Path) = 0;

    // Applies Change to the current tree and stores the result; on any failure
    // the stored tree stays as it was and ERegistryException is raised.
    virtual void Modify(const std::function<void(TRegKeyNode& Root)>& Change) = 0;
};

QString RootKeyName(quint32 RootKey);  // "HKEY_CURRENT_USER" ...; empty for an unknown key

// The folder of a hive's file: STORMLEDGER_REGISTRY_DIR when set, else
// $XDG_CONFIG_HOME/stormledger (current user) or /etc/xdg/stormledger (machine).
QString RegistryFolder(quint32 RootKey);
QString HiveFileName(quint32 RootKey);

// The hive behind a root key; none for a key this registry does not hold.
std::shared_ptr<TRegHive> HiveForRootKey(quint32 RootKey);

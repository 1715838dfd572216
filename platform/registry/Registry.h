#pragma once

#include "platform/registry/RegHive.h"
#include "platform/registry/RegistryError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Access rights, with the values Windows gives them.
enum : quint32 {
    KEY_QUERY_VALUE = 0x0001,
    KEY_SET_VALUE = 0x0002,
    KEY_CREATE_SUB_KEY = 0x0004,
    KEY_ENUMERATE_SUB_KEYS = 0x0008,
    KEY_READ = 0x20019,
    KEY_WRITE = 0x20006,
    KEY_ALL_ACCESS = 0xF003F,
};

enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

// The registry class: a root key, at most one open key below it, and typed
// reads and writes of that key's values. A key path that begins with a
// backslash is taken from the root; any other is relative to the open key.
// With no key open, values are those of the root itself.
// A hive file that cannot be parsed raises ERegistryException from any call
// that reads or writes it; it is never replaced. GUI thread only.
class TRegistry {
public:
    explicit TRegistry(quint32 Access = KEY_ALL_ACCESS);
    virtual ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    quint32 RootKey() const { return FRootKey; }
    void SetRootKey(quint32 Value);  // closes the open key
    quint32 Access() const { return FAccess; }
    void SetAccess(quint32 Value) { FAccess = Value; }

    bool KeyIsOpen() const { return FKeyOpen; }
    QString CurrentPath() const { return FCurrentPath.join('\\'); }

    // Opens Key with the current access rights, creating it and every missing
    // level when CanCreate. False when the key is missing (and not to be
    // created) or may not be opened with those rights.
    bool OpenKey(const QString& Key, bool CanCreate);
    bool OpenKeyReadOnly(const QString& Key);
    bool CreateKey(const QString& Key);
    void CloseKey();
    bool DeleteKey(const QString& Key);  // with everything below it
    bool KeyExists(const QString& Key);
    bool HasSubKeys();
    QStringList GetKeyNames();
    QStringList GetValueNames();

    bool ValueExists(const QString& Name);
    bool DeleteValue(const QString& Name);
    TRegDataType GetDataType(const QString& Name);
    int GetDataSize(const QString& Name);  // -1 when there is no such value

    QString ReadString(const QString& Name);  // empty when there is no such value
    void WriteString(const QString& Name, const QString& Value);
    qint32 ReadInteger(const QString& Name);
    void WriteInteger(const QString& Name, qint32 Value);
    bool ReadBool(const QString& Name);  // a non-zero integer is true
    void WriteBool(const QString& Name, bool Value);
    QByteArray ReadBinaryData(const QString& Name);  // empty when there is no such value
    void WriteBinaryData(const QString& Name, const QByteArray& Value);

private:
    QStringList ResolvePath(const QString& Key) const;
    std::shared_ptr<TRegHive> Hive() const;
    const TRegKeyNode* CurrentNode();
    const TRegValue* FindValue(const QString& Name);
    const TRegValue& GetData(const QString& Name);
    void SetData(TRegValue Value);
    bool MayWrite(const TRegHive& Hive) const;

    quint32 FRootKey = HKEY_CURRENT_USER;
    quint32 FAccess;
    bool FKeyOpen = false;
    QStringList FCurrentPath;
};

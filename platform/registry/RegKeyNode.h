#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// Windows value type codes, kept so that a hive file keeps what it holds.
enum : quint32 {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
};

struct TRegValue {
    QString Name;  // empty: the key's default value
    quint32 Type = REG_SZ;
    QString Text;  // REG_SZ
    quint32 Number = 0;  // REG_DWORD
    QByteArray Data;  // every other type, raw bytes
};

// One key of a hive: values and sub keys in the order they were made, found by
// name without regard to case, stored with the case they were given.
class TRegKeyNode {
public:
    explicit TRegKeyNode(QString Name = {}) : FName(std::move(Name)) { }
    TRegKeyNode(const TRegKeyNode& Other);
    TRegKeyNode& operator=(const TRegKeyNode&) = delete;

    const QString& Name() const { return FName; }

    const std::vector<TRegValue>& Values() const { return FValues; }
    const TRegValue* FindValue(const QString& Name) const;
    void SetValue(TRegValue Value);
    bool RemoveValue(const QString& Name);

    const std::vector<std::unique_ptr<TRegKeyNode>>& SubKeys() const { return FSubKeys; }
    TRegKeyNode* FindSubKey(const QString& Name) const;
    TRegKeyNode& AddSubKey(const QString& Name);  // the existing one when present
    bool RemoveSubKey(const QString& Name);

    // Path lookups below this key; an empty path is the key itself.
    TRegKeyNode* Find(const QStringList& Path);
    const TRegKeyNode* Find(const QStringList& Path) const;
    TRegKeyNode& Create(const QStringList& Path);

private:
    QString FName;
    std::vector<TRegValue> FValues;
    std::vector<std::unique_ptr<TRegKeyNode>> FSubKeys;
};

bool SameRegName(const QString& A, const QString& B);

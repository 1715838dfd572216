#include "platform/registry/Registry.h"

#include <algorithm>

namespace {

QString GetDataFailed(const QString& Name)
{
    return QStringLiteral("Failed to get data for '%1'").arg(Name);
}

QString InvalidType(const QString& Name)
{
    return QStringLiteral("Invalid data type for '%1'").arg(Name);
}

QString SetDataFailed(const QString& Name)
{
    return QStringLiteral("Failed to set data for '%1'").arg(Name);
}

// A name with a line break or other control character could not be kept in a hive file.
bool ValidKeyName(const QString& Name)
{
    for (const QChar C : Name)
        if (C.unicode() < 0x20)
            return false;
    return true;
}

bool ValidKeyPath(const QStringList& Path)
{
    return std::all_of(Path.begin(), Path.end(), ValidKeyName);
}

// Applies Change to the hive; false when the hive could not take it.
bool Modified(TRegHive& Hive, const std::function<void(TRegKeyNode& Root)>& Change)
{
    try {
        Hive.Modify(Change);
    } catch (const ERegistryException&) {
        return false;
    }
    return true;
}

}  // namespace

TRegistry::TRegistry(quint32 Access) : FAccess(Access)
{ }

TRegistry::~TRegistry()
{
    CloseKey();
}

void TRegistry::SetRootKey(quint32 Value)
{
    if (Value == FRootKey)
        return;
    CloseKey();
    FRootKey = Value;
}

QStringList TRegistry::ResolvePath(const QString& Key) const
{
    const QStringList Parts = Key.split('\\', Qt::SkipEmptyParts);
    if (Key.startsWith('\\') || !FKeyOpen)
        return Parts;
    return FCurrentPath + Parts;
}

std::shared_ptr<TRegHive> TRegistry::Hive() const
{
    return HiveForRootKey(FRootKey);
}

bool TRegistry::MayWrite(const TRegHive& Hive) const
{
    return (FAccess & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0 && Hive.CanWrite();
}

bool TRegistry::OpenKey(const QString& Key, bool CanCreate)
{
    const auto H = Hive();
    if (!H)
        return false;
    const QStringList Path = ResolvePath(Key);
    if ((FAccess & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0 && !H->CanWrite())
        return false;  // as a user without the right to write there
    if (!H->Find(Path)) {
        if (!CanCreate || !MayWrite(*H) || !ValidKeyPath(Path)
            || !Modified(*H, [&](TRegKeyNode& Root) { Root.Create(Path); }))
            return false;
    }
    FCurrentPath = Path;
    FKeyOpen = true;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& Key)
{
    struct TRestoreAccess {
        quint32& Access;
        quint32 Saved;
        ~TRestoreAccess() { Access = Saved; }
    } Restore{FAccess, FAccess};
    FAccess = KEY_READ;
    return OpenKey(Key, false);
}

bool TRegistry::CreateKey(const QString& Key)
{
    const auto H = Hive();
    if (!H || !MayWrite(*H))
        return false;
    const QStringList Path = ResolvePath(Key);
    if (Path.isEmpty() || !ValidKeyPath(Path))
        return false;
    return H->Find(Path) || Modified(*H, [&](TRegKeyNode& Root) { Root.Create(Path); });
}

void TRegistry::CloseKey()
{
    FKeyOpen = false;
    FCurrentPath.clear();
}

bool TRegistry::DeleteKey(const QString& Key)
{
    const auto H = Hive();
    if (!H || !MayWrite(*H))
        return false;
    QStringList Path = ResolvePath(Key);
    if (Path.isEmpty() || !H->Find(Path))
        return false;
    const QString Last = Path.takeLast();
    return Modified(*H, [&](TRegKeyNode& Root) {
        if (auto* Parent = Root.Find(Path))
            Parent->RemoveSubKey(Last);
    });
}

bool TRegistry::KeyExists(const QString& Key)
{
    const auto H = Hive();
    return H && H->Find(ResolvePath(Key)) != nullptr;
}

const TRegKeyNode* TRegistry::CurrentNode()
{
    const auto H = Hive();
    return H ? H->Find(FCurrentPath) : nullptr;
}

bool TRegistry::HasSubKeys()
{
    const auto* Node = CurrentNode();
    return Node && !Node->SubKeys().empty();
}

QStringList TRegistry::GetKeyNames()
{
    QStringList Names;
    if (const auto* Node = CurrentNode())
        for (const auto& Sub : Node->SubKeys())
            Names << Sub->Name();
    return Names;
}

QStringList TRegistry::GetValueNames()
{
    QStringList Names;
    if (const auto* Node = CurrentNode())
        for (const auto& Value : Node->Values())
            Names << Value.Name;
    return Names;
}

const TRegValue* TRegistry::FindValue(const QString& Name)
{
    const auto* Node = CurrentNode();
    return Node ? Node->FindValue(Name) : nullptr;
}

const TRegValue& TRegistry::GetData(const QString& Name)
{
    const auto* Value = FindValue(Name);
    if (!Value)
        throw ERegistryException(GetDataFailed(Name));
    return *Value;
}

bool TRegistry::ValueExists(const QString& Name)
{
    return FindValue(Name) != nullptr;
}

TRegDataType TRegistry::GetDataType(const QString& Name)
{
    const auto* Value = FindValue(Name);
    if (!Value)
        return TRegDataType::rdUnknown;
    switch (Value->Type) {
    case REG_SZ: return TRegDataType::rdString;
    case REG_EXPAND_SZ: return TRegDataType::rdExpandString;
    case REG_DWORD: return TRegDataType::rdInteger;
    case REG_BINARY: return TRegDataType::rdBinary;
    default: return TRegDataType::rdUnknown;
    }
}

int TRegistry::GetDataSize(const QString& Name)
{
    const auto* Value = FindValue(Name);
    if (!Value)
        return -1;
    switch (Value->Type) {
    case REG_SZ: return int(Value->Text.toUtf8().size()) + 1;
    case REG_DWORD: return 4;
    default: return int(Value->Data.size());
    }
}

bool TRegistry::DeleteValue(const QString& Name)
{
    const auto H = Hive();
    if (!H || !MayWrite(*H) || !FindValue(Name))
        return false;
    return Modified(*H, [&](TRegKeyNode& Root) {
        if (auto* Node = Root.Find(FCurrentPath))
            Node->RemoveValue(Name);
    });
}

void TRegistry::SetData(TRegValue Value)
{
    const auto H = Hive();
    const QString Name = Value.Name;
    if (!H || !MayWrite(*H) || !H->Find(FCurrentPath))
        throw ERegistryException(SetDataFailed(Name));
    try {
        H->Modify([&](TRegKeyNode& Root) {
            auto* Node = Root.Find(FCurrentPath);
            if (!Node)
                throw ERegistryException(SetDataFailed(Name));
            Node->SetValue(std::move(Value));
        });
    } catch (const ERegistryException&) {
        throw ERegistryException(SetDataFailed(Name));
    }
}

QString TRegistry::ReadString(const QString& Name)
{
    const auto* Value = FindValue(Name);
    if (!Value)
        return {};
    if (Value->Type == REG_SZ)
        return Value->Text;
    if (Value->Type == REG_EXPAND_SZ) {
        const qsizetype End = Value->Data.indexOf('\0');
        return QString::fromUtf8(End < 0 ? Value->Data : Value->Data.left(End));
    }
    throw ERegistryException(InvalidType(Name));
}

void TRegistry::WriteString(const QString& Name, const QString& Text)
{
    TRegValue Value;
    Value.Name = Name;
    Value.Type = REG_SZ;
    // A string value ends at its first NUL, as the system stores it.
    const qsizetype End = Text.indexOf(QChar(0));
    Value.Text = End < 0 ? Text : Text.left(End);
    SetData(std::move(Value));
}

qint32 TRegistry::ReadInteger(const QString& Name)
{
    const auto& Value = GetData(Name);
    if (Value.Type != REG_DWORD)
        throw ERegistryException(InvalidType(Name));
    return qint32(Value.Number);
}

void TRegistry::WriteInteger(const QString& Name, qint32 Number)
{
    TRegValue Value;
    Value.Name = Name;
    Value.Type = REG_DWORD;
    Value.Number = quint32(Number);
    SetData(std::move(Value));
}

bool TRegistry::ReadBool(const QString& Name)
{
    return ReadInteger(Name) != 0;
}

void TRegistry::WriteBool(const QString& Name, bool Value)
{
    WriteInteger(Name, Value ? 1 : 0);
}

QByteArray TRegistry::ReadBinaryData(const QString& Name)
{
    const auto* Value = FindValue(Name);
    if (!Value)
        return {};
    if (Value->Type == REG_SZ || Value->Type == REG_EXPAND_SZ || Value->Type == REG_DWORD)
        throw ERegistryException(InvalidType(Name));
    return Value->Data;
}

void TRegistry::WriteBinaryData(const QString& Name, const QByteArray& Data)
{
    TRegValue Value;
    Value.Name = Name;
    Value.Type = REG_BINARY;
    Value.Data = Data;
    SetData(std::move(Value));
}

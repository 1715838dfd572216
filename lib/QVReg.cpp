#include "lib/QVReg.h"

#include <memory>

QString TAppRegistry::GetVendorKey() const
{
    QString Key = QStringLiteral("\\Software\\");
    if (!FVendorKey.isEmpty())
        Key += FVendorKey + '\\';
    return Key;
}

QString TAppRegistry::GetGroupKey() const
{
    QString Key = GetVendorKey();
    if (!FGroupKey.isEmpty())
        Key += FGroupKey + '\\';
    return Key;
}

QString TAppRegistry::GetAppName() const
{
    return FAppTitle;
}

QString TAppRegistry::GetAppKey() const
{
    QString Key = GetGroupKey();
    const QString Name = GetAppName();
    if (!Name.isEmpty())
        Key += Name + '\\';
    return Key;
}

bool TAppRegistry::OpenAppKey(const QString& SubKey, bool CanCreate, bool CurrentUser)
{
    SetRootKey(CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE);
    // The machine's hive is only ever read, and the program may not write
    // there: asking it for full access would hide every per-machine setting.
    if (!CurrentUser && !CanCreate)
        return OpenKeyReadOnly(GetAppKey() + SubKey);
    return OpenKey(GetAppKey() + SubKey, CanCreate);
}

namespace {

// The extension with its dot, as the system's own routine takes it.
QString ExtractFileExt(const QString& FileName)
{
    for (qsizetype I = FileName.size() - 1; I >= 0; --I) {
        const QChar C = FileName[I];
        if (C == '.')
            return FileName.mid(I);
        if (C == '/' || C == '\\' || C == ':')
            break;
    }
    return {};
}

}  // namespace

QString GetFileClass(const QString& FileName)
{
    const QString Ext = ExtractFileExt(FileName);
    // Read access: the classes root belongs to the system, and asking it for
    // full access would make every registered type read as missing.
    auto Registry = std::make_unique<TRegistry>(KEY_READ);
    Registry->SetRootKey(HKEY_CLASSES_ROOT);
    QString Result;
    if (!Ext.isEmpty() && Registry->KeyExists(Ext) && Registry->OpenKey(Ext, false)) {
        TRegKeyCloser Closer(*Registry);
        Result = Registry->ReadString(QString());
    }
    return Result;
}

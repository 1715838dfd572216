#pragma once

#include "platform/registry/Registry.h"

#include <QString>

// The program's registry object: the registry class plus the levels of the
// application key, "\Software\" + [vendor\] + [group\] + [title\].
class TAppRegistry : public TRegistry {
public:
    TAppRegistry() = default;

    const QString& VendorKey() const { return FVendorKey; }
    void SetVendorKey(const QString& Value) { FVendorKey = Value; }
    const QString& GroupKey() const { return FGroupKey; }
    void SetGroupKey(const QString& Value) { FGroupKey = Value; }
    // The application title, set by the main program at start.
    const QString& AppTitle() const { return FAppTitle; }
    void SetAppTitle(const QString& Value) { FAppTitle = Value; }

    QString GetVendorKey() const;
    QString GetGroupKey() const;
    QString GetAppName() const;
    QString GetAppKey() const;

    // Opens GetAppKey() + SubKey in the current-user hive (CurrentUser) or the
    // local-machine hive. False, never an error, when the key is missing and
    // not to be created, or may not be opened so.
    bool OpenAppKey(const QString& SubKey, bool CanCreate, bool CurrentUser);

private:
    QString FVendorKey;
    QString FGroupKey;
    QString FAppTitle;
};

// The file type registered for FileName's extension (".pdf" gives
// "application/pdf"), or an empty text when there is none.
QString GetFileClass(const QString& FileName);

// Closes the registry object's key however the block is left.
class TRegKeyCloser {
public:
    explicit TRegKeyCloser(TRegistry& Registry) : FRegistry(Registry) { }
    ~TRegKeyCloser() { FRegistry.CloseKey(); }
    TRegKeyCloser(const TRegKeyCloser&) = delete;
    TRegKeyCloser& operator=(const TRegKeyCloser&) = delete;

private:
    TRegistry& FRegistry;
};

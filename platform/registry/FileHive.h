#pragma once

#include "platform/registry/RegHive.h"

#include <sys/stat.h>

// A hive kept in one text file. The file is read again whenever it changed on
// disk and written whole, atomically, after each change; a file that cannot
// be parsed is reported and never overwritten; one that the user may not
// read holds no key that can be opened, and is never overwritten either.
class TFileHive : public TRegHive {
public:
    TFileHive(QString FileName, QString RootName, bool Writable);

    const QString& RootName() const override { return FRootName; }
    bool CanWrite() const override;
    const TRegKeyNode* Find(const QStringList& Path) override;
    void Modify(const std::function<void(TRegKeyNode& Root)>& Change) override;

    const QString& FileName() const { return FFileName; }

private:
    struct TStamp {
        bool Exists = false;
        dev_t Device = 0;
        ino_t Inode = 0;
        off_t Size = 0;
        timespec Modified{};
        bool operator==(const TStamp& O) const;
    };

    TStamp ReadStamp() const;
    bool Readable() const;
    void Refresh();
    void Store(const TRegKeyNode& Root);

    QString FFileName;
    QString FRootName;
    bool FWritable;
    bool FLoaded = false;
    TStamp FStamp;
    std::unique_ptr<TRegKeyNode> FRoot;
};

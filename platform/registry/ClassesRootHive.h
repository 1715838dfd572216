#pragma once

#include "platform/registry/RegHive.h"

// The classes root as this system knows it: a key for every file-name
// extension that the desktop's MIME database recognises (".pdf"), whose
// default value is the MIME type ("application/pdf"). Read-only.
class TClassesRootHive : public TRegHive {
public:
    TClassesRootHive();

    const QString& RootName() const override { return FRootName; }
    bool CanWrite() const override { return false; }
    const TRegKeyNode* Find(const QStringList& Path) override;
    void Modify(const std::function<void(TRegKeyNode& Root)>& Change) override;

private:
    QString FRootName;
    TRegKeyNode FRoot;
};

#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A private registry folder for one test: both hives and the secret key live
// there while the object exists.
class TRegistryTestFolder {
public:
    TRegistryTestFolder();
    ~TRegistryTestFolder();

    QString Path() const { return FDir.path(); }
    QString UserHive() const;
    QString MachineHive() const;

    static QByteArray ReadFile(const QString& Name);
    static void WriteFile(const QString& Name, const QByteArray& Bytes);

private:
    QTemporaryDir FDir;
    QByteArray FSaved;
    bool FHadSaved;
};

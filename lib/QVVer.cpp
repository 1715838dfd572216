#include "lib/QVVer.h"

#include "platform/sys/SysError.h"
#include "platform/sys/VersionInfo.h"

QString GetVersionInfoString(const QString& FileName, const QString& Key)
{
    QByteArray resource;
    bool located = false;
    if (const int error = SysReadVersionResource(FileName, resource, located))
        RaiseSysError(located ? QStringLiteral("GetFileVersionInfo error ")
                              : QStringLiteral("GetFileVersionInfoSize error "),
                      error);
    QString translation;
    if (!VersionResourceValue(resource, QStringLiteral("\\VarFileInfo\\Translation"), translation))
        return {};  // no translation table: nothing to look under
    QString value;
    VersionResourceValue(
        resource, QStringLiteral("\\StringFileInfo\\") + translation.toUpper() + QLatin1Char('\\') + Key,
        value);
    return value;
}

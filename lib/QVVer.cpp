#include "lib/QVVer.h"

#include "platform/sys/SysError.h"
#include "platform/sys/VersionInfo.h"

QString GetVersionInfoString(const QString &FileName, const QString &Key)
{
    // Reading the section is one step here, so "GetFileVersionInfo error"
    // cannot come apart from the size error: every failure is reported as
    // the first.
    QByteArray resource;
    if (const int error = SysReadVersionResource(FileName, resource))
        RaiseSysError(QStringLiteral("GetFileVersionInfoSize error "), error);
    QString translation;
    if (!VersionResourceValue(resource, QStringLiteral("\\VarFileInfo\\Translation"), translation))
        return {}; // no translation table: nothing to look under
    QString value;
    VersionResourceValue(resource, QStringLiteral("\\StringFileInfo\\") + translation.toUpper() + QLatin1Char('\\') + Key,
                         value);
    return value;
}

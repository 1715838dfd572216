#include "lib/QVFile.h"

#include "platform/sys/SysError.h"
#include "platform/sys/SysFiles.h"

QString GetTmpFileName()
{
    QString folder;
    if (const int error = SysTempFolder(folder))
        RaiseSysError(QStringLiteral("GetTmpFileName GetTempPath error "), error);
    QString name;
    if (const int error = SysCreateTempFile(folder, QStringLiteral("tmp"), name))
        RaiseSysError(QStringLiteral("GetTmpFileName GetTempFileName error "), error);
    return name;
}

QString GetTmpFileNamePath(const QString& Path, const QString& Prefix)
{
    QString name;
    if (const int error = SysCreateTempFile(Path, Prefix, name))
        RaiseSysError(QStringLiteral("GetTmpFileNamePath GetTempFileName error "), error);
    return name;
}

QString StripFileNameChars(const QString& Text)
{
    static const QString removed = QStringLiteral("\"./:<>\\|");
    QString result;
    result.reserve(Text.size());
    for (const QChar c : Text)
        if (c.unicode() > 31 && !removed.contains(c))
            result.append(c);
    return result;
}

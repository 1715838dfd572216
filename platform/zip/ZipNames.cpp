#include "platform/zip/ZipNames.h"

#include <fnmatch.h>

QStringList SplitZipItems(const QString& list)
{
    QStringList items;
    QString item;
    bool quoted = false;
    bool any = false;
    for (const QChar c : list) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (!quoted && c.isSpace()) {
            if (any)
                items.append(item);
            item.clear();
            any = false;
        } else {
            item.append(c);
            any = true;
        }
    }
    if (any)
        items.append(item);
    items.removeAll(QString());
    return items;
}

bool ZipNameMatches(const QString& pattern, const QString& name)
{
    if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*"))
        return true;
    // Brackets are ordinary characters in these names, not character sets.
    QString p = pattern;
    p.replace(QLatin1Char('['), QLatin1String("[[]"));
    return fnmatch(p.toUtf8().constData(), name.toUtf8().constData(), FNM_CASEFOLD | FNM_NOESCAPE) == 0;
}

bool ZipNameMatchesAny(const QStringList& patterns, const QString& name)
{
    for (const QString& p : patterns)
        if (ZipNameMatches(p, name))
            return true;
    return false;
}

bool HasZipWildcards(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

bool IsPlainMemberName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32)
            return false;
    return true;
}

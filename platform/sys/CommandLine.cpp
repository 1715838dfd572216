#include "platform/sys/CommandLine.h"

#include <QUrl>

QStringList SplitCommandLine(const QString& text)
{
    QStringList result;
    QString current;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (inWord)
                result.append(current);
            current.clear();
            inWord = false;
            ++i;
            continue;
        }
        inWord = true;
        if (c == QLatin1Char('\\')) {
            qsizetype n = 0;
            while (i < text.size() && text[i] == QLatin1Char('\\')) {
                ++n;
                ++i;
            }
            if (i < text.size() && text[i] == QLatin1Char('"')) {
                current.append(QString(n / 2, QLatin1Char('\\')));
                if (n % 2) {
                    current.append(QLatin1Char('"'));
                    ++i;
                }
            } else {
                current.append(QString(n, QLatin1Char('\\')));
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            // "" inside quotes is a literal quote.
            if (quoted && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                current.append(QLatin1Char('"'));
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        current.append(c);
        ++i;
    }
    if (inWord)
        result.append(current);
    return result;
}

bool SplitDesktopExec(const QString& exec, QStringList& words)
{
    words.clear();
    QString current;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size()
                       && QStringLiteral("\"`$\\").contains(exec[i + 1])) {
                current.append(exec[++i]);
            } else if (c == QLatin1Char('%')) {
                // No field codes inside quotes (a file name must never land
                // inside, say, a quoted shell command): keep them literal.
                if (i + 1 < exec.size() && exec[i + 1] == QLatin1Char('%'))
                    ++i;
                current.append(QStringLiteral("%%"));
            } else {
                current.append(c);
            }
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inWord)
                words.append(current);
            current.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == QLatin1Char('"'))
            quoted = true;
        else
            current.append(c);
    }
    if (quoted)
        return false;
    if (inWord)
        words.append(current);
    return true;
}

namespace {

QString FileUrl(const QString& path)
{
    return QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded());
}

}  // namespace

QStringList ExpandDesktopExec(const QStringList& words, const QStringList& files, const QString& icon,
                              const QString& name, const QString& entryFile)
{
    QStringList result;
    bool usedFiles = false;
    for (const QString& word : words) {
        if (word == QLatin1String("%F") || word == QLatin1String("%U")) {
            for (const QString& f : files)
                result.append(word == QLatin1String("%F") ? f : FileUrl(f));
            usedFiles = true;
            continue;
        }
        if (word == QLatin1String("%i")) {
            if (!icon.isEmpty())
                result << QStringLiteral("--icon") << icon;
            continue;
        }
        QString out;
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word[i] != QLatin1Char('%') || i + 1 >= word.size()) {
                out.append(word[i]);
                continue;
            }
            const QChar code = word[++i];
            switch (code.unicode()) {
            case '%': out.append(QLatin1Char('%')); break;
            case 'f':
            case 'F':
                usedFiles = true;
                if (!files.isEmpty())
                    out.append(files.first());
                break;
            case 'u':
            case 'U':
                usedFiles = true;
                if (!files.isEmpty())
                    out.append(FileUrl(files.first()));
                break;
            case 'c': out.append(name); break;
            case 'k': out.append(entryFile); break;
            default: break;  // %d %D %n %N %v %m and unknown codes
            }
        }
        // A word of field codes that stand for nothing goes away entirely;
        // only an empty word of the line itself ("") stays one.
        if (!out.isEmpty() || word.isEmpty())
            result.append(out);
    }
    if (!usedFiles)
        result.append(files);
    return result;
}

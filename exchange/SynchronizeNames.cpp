#include "exchange/Synchronize.h"

#include "data/AppData.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

QString ListingFileName(const QString& Line)
{
    QString Rest = TrimBlanks(Line);
    for (int Field = 0; Field < 3; ++Field) {
        const qsizetype Blank = Rest.indexOf(QLatin1Char(' '));
        if (Blank >= 0)
            Rest = TrimBlanks(Rest.mid(Blank + 1));
    }
    return Rest;
}

quint32 PackedFileTime(const QDateTime& Time)
{
    const QDateTime Local = Time.toLocalTime();
    const QDate D = Local.date();
    const QTime T = Local.time();
    // The packed form holds the years 1980 to 2107.
    if (D.year() < 1980)
        return (0u << 25) | (1u << 21) | (1u << 16);
    if (D.year() > 2107)
        return (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u;
    const quint32 Date = (quint32(D.year() - 1980) << 9) | (quint32(D.month()) << 5) | quint32(D.day());
    const quint32 Clock = (quint32(T.hour()) << 11) | (quint32(T.minute()) << 5) | quint32(T.second() / 2);
    return (Date << 16) | Clock;
}

void TSynchronizeForm::ListOutboxFiles()
{
    FOutboxFiles.clear();
    // Plain files only: no folders (the export's staging one), no hidden ones.
    const QFileInfoList Found = QDir(AppDataModule->OutboxPath()).entryInfoList(QDir::Files, QDir::Unsorted);
    for (const QFileInfo& F : Found)
        FOutboxFiles.append(
            {F.fileName(), PackedFileTime(F.lastModified()), F.lastModified().toMSecsSinceEpoch()});
    // Oldest first; of equal times the one met first in the current order.
    // Two update files of one claim must reach the home office in the order
    // they were written, so equal packed times are told apart by the
    // precise time.
    auto Older = [](const TOutboxFile& A, const TOutboxFile& B) {
        return A.Time < B.Time || (A.Time == B.Time && A.Written < B.Written);
    };
    for (qsizetype p = 0; p + 1 < FOutboxFiles.size(); ++p) {
        qsizetype Oldest = p;
        for (qsizetype q = p + 1; q < FOutboxFiles.size(); ++q)
            if (Older(FOutboxFiles[q], FOutboxFiles[Oldest]))
                Oldest = q;
        if (Oldest != p)
            FOutboxFiles.swapItemsAt(p, Oldest);
    }
}

QString TSynchronizeForm::NewRemoteFileName()
{
    QSet<QString> Taken = FDrawnNames;
    for (const QString& Name : FRemoteFiles)
        Taken.insert(Name.toLower());
    for (;;) {
        const QString Name = QString::number(RandomNumber() % 100000000u) + QStringLiteral(".QVE");
        if (!Taken.contains(Name.toLower())) {
            FDrawnNames.insert(Name.toLower());
            return Name;
        }
    }
}

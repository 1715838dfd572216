#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>

// A private registry folder for one test; both hives live there while the object exists.
class TQVRegTestFolder {
public:
    TQVRegTestFolder();
    ~TQVRegTestFolder();
    TQVRegTestFolder(const TQVRegTestFolder&) = delete;
    TQVRegTestFolder& operator=(const TQVRegTestFolder&) = delete;

    QString Path() const { return FDir.path(); }
    QByteArray UserHiveText() const;
    void WriteMachineHive(const QByteArray& Body) const;  // sections after the header

private:
    QTemporaryDir FDir;
    QByteArray FSaved;
    bool FHadSaved;
};

inline void PrintTo(const QString& Text, std::ostream* Out)
{
    *Out << '"' << Text.toStdString() << '"';
}

inline void PrintTo(const QStringList& List, std::ostream* Out)
{
    *Out << '[' << List.join(QStringLiteral("|")).toStdString() << ']';
}

inline void PrintTo(const QRect& R, std::ostream* Out)
{
    *Out << "QRect(" << R.x() << ',' << R.y() << ' ' << R.width() << 'x' << R.height() << ')';
}

inline void PrintTo(const QPoint& P, std::ostream* Out)
{
    *Out << "QPoint(" << P.x() << ',' << P.y() << ')';
}

inline void PrintTo(const QSize& S, std::ostream* Out)
{
    *Out << "QSize(" << S.width() << 'x' << S.height() << ')';
}

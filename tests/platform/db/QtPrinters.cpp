// Readable Qt values in test failure messages.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

QT_BEGIN_NAMESPACE
void PrintTo(const QString& S, std::ostream* Os)
{
    *Os << '"' << S.toStdString() << '"';
}

void PrintTo(const QStringList& L, std::ostream* Os)
{
    *Os << "{" << L.join(", ").toStdString() << "}";
}

void PrintTo(const QVariant& V, std::ostream* Os)
{
    *Os << V.typeName() << "(" << V.toString().toStdString() << ")";
}
QT_END_NAMESPACE

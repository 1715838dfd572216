#include "platform/sys/Blanks.h"

QString TrimLeadingBlanks(const QString& Text)
{
    qsizetype First = 0;
    while (First < Text.size() && Text[First] == QLatin1Char(' '))
        ++First;
    return Text.mid(First);
}

QString TrimTrailingBlanks(const QString& Text)
{
    qsizetype End = Text.size();
    while (End > 0 && Text[End - 1] == QLatin1Char(' '))
        --End;
    return Text.left(End);
}

QString TrimBlanks(const QString& Text)
{
    return TrimLeadingBlanks(TrimTrailingBlanks(Text));
}

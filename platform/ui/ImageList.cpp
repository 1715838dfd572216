#include "platform/ui/ImageList.h"

TImageList::TImageList(QObject* Owner, int Width, int Height) : QObject(Owner), FWidth(Width), FHeight(Height)
{ }

int TImageList::Add(const QPixmap& Picture)
{
    if (Picture.width() != FWidth || Picture.height() != FHeight)
        FPixmaps.append(Picture.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    else
        FPixmaps.append(Picture);
    return Count() - 1;
}

QPixmap TImageList::Pixmap(int Index) const
{
    return Index >= 0 && Index < Count() ? FPixmaps[Index] : QPixmap();
}

QIcon TImageList::Icon(int Index) const
{
    QPixmap P = Pixmap(Index);
    return P.isNull() ? QIcon() : QIcon(P);
}

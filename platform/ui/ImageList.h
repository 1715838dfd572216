#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>

// A list of pictures of one size, shared by tool bars and actions by index.
class TImageList : public QObject {
    Q_OBJECT

public:
    explicit TImageList(QObject* Owner, int Width = 16, int Height = 16);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return int(FPixmaps.size()); }
    // Adds a picture (scaled to the list's size when it differs); returns its index.
    int Add(const QPixmap& Picture);
    QPixmap Pixmap(int Index) const;
    QIcon Icon(int Index) const;

private:
    int FWidth;
    int FHeight;
    QList<QPixmap> FPixmaps;
};

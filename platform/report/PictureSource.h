#pragma once

#include <QImage>
#include <QSize>
#include <memory>

// A picture on a recorded page. The page keeps only this source, not the
// pixels: the painter asks for the picture at the size it draws it, so a
// report of many photographs never holds them all decoded.
class TPictureSource {
public:
    virtual ~TPictureSource() = default;
    // The picture's own size in pixels (its proportions place it in its box).
    virtual QSize Size() const = 0;
    // The picture covering at least Wanted pixels where the source can scale
    // (it may give more); a null image when it cannot be drawn.
    virtual QImage Render(QSize Wanted) const = 0;
};

// A picture held as a decoded image.
class TImagePictureSource : public TPictureSource {
public:
    explicit TImagePictureSource(QImage Image) : FImage(std::move(Image)) { }
    QSize Size() const override { return FImage.size(); }
    QImage Render(QSize) const override { return FImage; }

private:
    QImage FImage;
};

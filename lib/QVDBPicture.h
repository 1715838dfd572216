#pragma once

#include "platform/jpeg/JPEGImage.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

// What the image control shows: no graphic, a JPEG picture read from a
// field (decoded when first drawn), or a bitmap pasted from the clipboard.
// Every change calls OnChange, clearing included.
class TQVDBPicture {
public:
    enum TKind { pkNone, pkJPEG, pkBitmap };

    TKind Kind() const { return FKind; }
    bool HasGraphic() const { return FKind != pkNone; }
    // A graphic with nothing to draw: none at all, or a JPEG whose bytes were
    // refused.
    bool Empty() const;
    // The size the graphic is drawn at (for a JPEG, its size at the scale).
    QSize Size() const;

    void Clear();
    // Gives the picture a new JPEG graphic at the scale and reads the header.
    // Raises EJPEGError for bytes that are not a usable JPEG; the picture then
    // holds an empty JPEG graphic, and the change has been reported all the same.
    void LoadJPEG(const QByteArray& Bytes, TJPEGScale Scale);
    void SetBitmap(const QImage& Image);

    const QByteArray& JPEGBytes() const { return FJPEG.Bytes(); }
    TJPEGScale JPEGScale() const { return FJPEG.Scale(); }

    // The picture to draw; a null image when Empty. Raises EJPEGError when the
    // JPEG data behind a sound header cannot be decoded: once per graphic, the
    // same error afterwards without decoding again.
    const QImage& Image();
    // The text of the last refusal of this graphic; empty while it is sound.
    QString Error() const { return FError; }

    std::function<void()> OnChange;

private:
    void Changed();

    TKind FKind = pkNone;
    TJPEGImage FJPEG;
    QImage FBitmap;
    QString FError;
};

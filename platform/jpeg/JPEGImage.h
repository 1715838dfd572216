#pragma once

#include "platform/jpeg/JPEGDecoder.h"

#include <QByteArray>
#include <QImage>

// A JPEG picture held as its bytes. Loading reads the header alone; the
// picture is decompressed, at Scale, the first time it is asked for, and kept
// until the bytes or the scale change. A list of thumbnails thus decodes
// each photo small and only when it is drawn.
class TJPEGImage {
public:
    // Raises EJPEGError for bytes that are not a JPEG picture or a picture
    // too large to accept; the image is left empty then.
    void LoadFromBytes(const QByteArray& bytes);
    void Clear();

    bool Empty() const { return FBytes.isEmpty(); }
    const QByteArray& Bytes() const { return FBytes; }
    const TJPEGHeader& Header() const { return FHeader; }

    TJPEGScale Scale() const { return FScale; }
    void SetScale(TJPEGScale scale);

    // The size the picture is drawn at: the header's size at Scale.
    int Width() const;
    int Height() const;

    // The decompressed picture; a null image while Empty. Raises EJPEGError
    // when the data behind a sound header is unusable.
    const QImage& Bitmap();
    // Whether the last decompression met an early end of the data.
    bool Truncated() const { return FTruncated; }

private:
    QByteArray FBytes;
    TJPEGHeader FHeader;
    TJPEGScale FScale = jsFullSize;
    QImage FBitmap;
    bool FDecoded = false;
    bool FTruncated = false;
};

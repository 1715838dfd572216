#pragma once

#include <QByteArray>

#include <functional>

// Real JPEG datastreams for the tests, made with libjpeg's compressor.
struct TTestJPEG {
    enum TKind { Colour, Grey, CMYK, YCCK };
    int Width = 64;
    int Height = 48;
    TKind Kind = Colour;
    bool Progressive = false;
    bool AdobeMarker = true;  // CMYK and YCCK only
    int Quality = 95;
    // Fills one pixel: 3 bytes RGB, 1 byte grey or 4 bytes CMYK as stored.
    std::function<void(int x, int y, unsigned char* pixel)> Pixel;
};

QByteArray MakeJPEG(const TTestJPEG& shape);

// A flat picture of one colour.
QByteArray MakeFlatRGB(int width, int height, int r, int g, int b, bool progressive = false);

// A picture with texture (gradients and noise), so that the data is not
// trivially small.
QByteArray MakeNoisyRGB(int width, int height, bool progressive = false);

// Offset of the first byte after the start-of-scan header (where the
// entropy-coded data begins); -1 when there is none.
int ScanDataOffset(const QByteArray& jpeg);

// A copy whose frame header declares another size.
QByteArray WithDeclaredSize(QByteArray jpeg, int width, int height);

// A copy with `count` application segments of `length` bytes each after
// the start marker, as cameras write their metadata.
QByteArray WithAppSegments(const QByteArray& jpeg, int count, int length);

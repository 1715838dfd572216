#pragma once

#include "platform/jpeg/JPEGScale.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// Photos arrive in files from outside; a picture whose declared width x
// height exceeds this is refused before anything is allocated for it
// (100 megapixels: a 12000 x 8000 photo still passes).
constexpr qint64 JPEGMaxPixels = 100'000'000;

// A progressive picture is decoded one scan at a time; a file with more
// scans than this is refused rather than left to run for minutes.
constexpr int JPEGMaxScans = 1000;

enum TJPEGColorSpace { jcsUnknown, jcsGrayscale, jcsYCbCr, jcsRGB, jcsCMYK, jcsYCCK };

// What the header of a JPEG datastream declares, read without decompressing.
struct TJPEGHeader {
    int Width = 0;
    int Height = 0;
    int Components = 0;
    TJPEGColorSpace ColorSpace = jcsUnknown;
    bool Progressive = false;

    QSize Size() const { return QSize(Width, Height); }
};

// A decoded picture. A datastream that ends early still gives the whole
// picture: what was read is shown and the rest is filled by the decoder
// (flat grey or the last colour), with Truncated set. Damaged data the
// decoder could get past is reported in Warning, never as an error.
struct TJPEGDecoded {
    QImage Image;  // Format_RGB32 for colour, Format_Grayscale8 for grey
    bool Truncated = false;
    int WarningCount = 0;
    QString Warning;  // the first warning, empty when there was none
};

// Each raises EJPEGError: for bytes that are not a JPEG picture, a header
// that ends early, a colour layout the decoder cannot convert, or a file
// that cannot be opened.
TJPEGHeader ReadJPEGHeader(const QByteArray& bytes);
TJPEGHeader ReadJPEGHeaderFile(const QString& fileName);

// Raises EJPEGError when the declared size is above JPEGMaxPixels (or
// empty).
void CheckJPEGSize(const TJPEGHeader& header);

// Decompresses at the scale: grey pictures to grey, everything else
// (YCbCr, RGB, CMYK, YCCK) to RGB. Raises EJPEGError as above and for a
// picture refused by CheckJPEGSize.
TJPEGDecoded DecodeJPEG(const QByteArray& bytes, TJPEGScale scale = jsFullSize);
TJPEGDecoded DecodeJPEGFile(const QString& fileName, TJPEGScale scale = jsFullSize);

#include "JPEGTestFiles.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

QByteArray MakeJPEG(const TTestJPEG& shape)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&c, &out, &outSize);

    int components = 3;
    c.image_width = static_cast<JDIMENSION>(shape.Width);
    c.image_height = static_cast<JDIMENSION>(shape.Height);
    switch (shape.Kind) {
    case TTestJPEG::Colour: c.in_color_space = JCS_RGB; break;
    case TTestJPEG::Grey:
        c.in_color_space = JCS_GRAYSCALE;
        components = 1;
        break;
    case TTestJPEG::CMYK:
    case TTestJPEG::YCCK:
        c.in_color_space = JCS_CMYK;
        components = 4;
        break;
    }
    c.input_components = components;
    jpeg_set_defaults(&c);
    if (shape.Kind == TTestJPEG::YCCK)
        jpeg_set_colorspace(&c, JCS_YCCK);
    if (shape.Kind == TTestJPEG::CMYK || shape.Kind == TTestJPEG::YCCK)
        c.write_Adobe_marker = shape.AdobeMarker ? TRUE : FALSE;
    jpeg_set_quality(&c, shape.Quality, TRUE);
    if (shape.Progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);

    std::vector<unsigned char> row(static_cast<size_t>(shape.Width) * components);
    while (c.next_scanline < c.image_height) {
        const int y = static_cast<int>(c.next_scanline);
        for (int x = 0; x < shape.Width; ++x)
            shape.Pixel(x, y, &row[static_cast<size_t>(x) * components]);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    QByteArray bytes(reinterpret_cast<const char*>(out), static_cast<qsizetype>(outSize));
    jpeg_destroy_compress(&c);
    std::free(out);
    return bytes;
}

QByteArray MakeFlatRGB(int width, int height, int r, int g, int b, bool progressive)
{
    TTestJPEG shape;
    shape.Width = width;
    shape.Height = height;
    shape.Progressive = progressive;
    shape.Pixel = [=](int, int, unsigned char* p) {
        p[0] = static_cast<unsigned char>(r);
        p[1] = static_cast<unsigned char>(g);
        p[2] = static_cast<unsigned char>(b);
    };
    return MakeJPEG(shape);
}

QByteArray MakeNoisyRGB(int width, int height, bool progressive)
{
    TTestJPEG shape;
    shape.Width = width;
    shape.Height = height;
    shape.Progressive = progressive;
    shape.Quality = 90;
    shape.Pixel = [=](int x, int y, unsigned char* p) {
        const unsigned h = static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 40503u;
        p[0] = static_cast<unsigned char>(x * 255 / width + (h & 31));
        p[1] = static_cast<unsigned char>(y * 255 / height + ((h >> 5) & 31));
        p[2] = static_cast<unsigned char>(((x + y) & 255) ^ ((h >> 10) & 63));
    };
    return MakeJPEG(shape);
}

namespace {

int FindMarker(const QByteArray& jpeg, unsigned char code)
{
    for (int i = 2; i + 3 < jpeg.size();) {
        if (static_cast<unsigned char>(jpeg[i]) != 0xFF)
            return -1;
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        if (marker == code)
            return i;
        const int length
            = (static_cast<unsigned char>(jpeg[i + 2]) << 8) | static_cast<unsigned char>(jpeg[i + 3]);
        i += 2 + length;
    }
    return -1;
}

}  // namespace

int ScanDataOffset(const QByteArray& jpeg)
{
    const int sos = FindMarker(jpeg, 0xDA);
    if (sos < 0)
        return -1;
    const int length
        = (static_cast<unsigned char>(jpeg[sos + 2]) << 8) | static_cast<unsigned char>(jpeg[sos + 3]);
    return sos + 2 + length;
}

QByteArray WithDeclaredSize(QByteArray jpeg, int width, int height)
{
    int sof = FindMarker(jpeg, 0xC0);
    if (sof < 0)
        sof = FindMarker(jpeg, 0xC2);
    if (sof < 0)
        std::abort();
    jpeg[sof + 5] = static_cast<char>((height >> 8) & 0xFF);
    jpeg[sof + 6] = static_cast<char>(height & 0xFF);
    jpeg[sof + 7] = static_cast<char>((width >> 8) & 0xFF);
    jpeg[sof + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

QByteArray WithAppSegments(const QByteArray& jpeg, int count, int length)
{
    QByteArray segments;
    for (int i = 0; i < count; ++i) {
        segments += '\xFF';
        segments += '\xE2';
        segments += static_cast<char>(((length + 2) >> 8) & 0xFF);
        segments += static_cast<char>((length + 2) & 0xFF);
        segments += QByteArray(length, static_cast<char>('a' + i % 26));
    }
    return jpeg.left(2) + segments + jpeg.mid(2);
}

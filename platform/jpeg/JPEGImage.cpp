#include "platform/jpeg/JPEGImage.h"

void TJPEGImage::LoadFromBytes(const QByteArray& bytes)
{
    Clear();
    const TJPEGHeader header = ReadJPEGHeader(bytes);
    CheckJPEGSize(header);
    FBytes = bytes;
    FHeader = header;
}

void TJPEGImage::Clear()
{
    FBytes.clear();
    FHeader = {};
    FBitmap = {};
    FDecoded = false;
    FTruncated = false;
}

void TJPEGImage::SetScale(TJPEGScale scale)
{
    if (scale == FScale)
        return;
    FScale = scale;
    FBitmap = {};
    FDecoded = false;
    FTruncated = false;
}

int TJPEGImage::Width() const
{
    return JPEGScaledSize(FHeader.Size(), FScale).width();
}

int TJPEGImage::Height() const
{
    return JPEGScaledSize(FHeader.Size(), FScale).height();
}

const QImage& TJPEGImage::Bitmap()
{
    if (!FDecoded && !Empty()) {
        TJPEGDecoded decoded = DecodeJPEG(FBytes, FScale);
        FBitmap = std::move(decoded.Image);
        FTruncated = decoded.Truncated;
        FDecoded = true;
    }
    return FBitmap;
}

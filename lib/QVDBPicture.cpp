#include "lib/QVDBPicture.h"

#include "platform/jpeg/JPEGError.h"

bool TQVDBPicture::Empty() const
{
    switch (FKind) {
    case pkNone: return true;
    case pkJPEG: return FJPEG.Empty() || FJPEG.Width() <= 0 || FJPEG.Height() <= 0;
    case pkBitmap: return FBitmap.isNull();
    }
    return true;
}

QSize TQVDBPicture::Size() const
{
    switch (FKind) {
    case pkNone: return {};
    case pkJPEG: return FJPEG.Empty() ? QSize() : QSize(FJPEG.Width(), FJPEG.Height());
    case pkBitmap: return FBitmap.size();
    }
    return {};
}

void TQVDBPicture::Clear()
{
    FKind = pkNone;
    FJPEG.Clear();
    FBitmap = {};
    FError.clear();
    Changed();
}

void TQVDBPicture::LoadJPEG(const QByteArray& Bytes, TJPEGScale Scale)
{
    FKind = pkJPEG;
    FBitmap = {};
    FError.clear();
    FJPEG.Clear();
    FJPEG.SetScale(Scale);
    try {
        FJPEG.LoadFromBytes(Bytes);
    } catch (const EJPEGError& E) {
        FError = E.Message();
        Changed();
        throw;
    }
    Changed();
}

void TQVDBPicture::SetBitmap(const QImage& Image)
{
    FKind = Image.isNull() ? pkNone : pkBitmap;
    FJPEG.Clear();
    FBitmap = Image;
    FError.clear();
    Changed();
}

const QImage& TQVDBPicture::Image()
{
    static const QImage None;
    switch (FKind) {
    case pkNone: return None;
    case pkBitmap: return FBitmap;
    case pkJPEG:
        // A picture that failed once fails again the same way; decoding a
        // broken photo on every repaint would only repeat the error slowly.
        if (!FError.isEmpty())
            throw EJPEGError(FError);
        try {
            return FJPEG.Bitmap();
        } catch (const EJPEGError& E) {
            FError = E.Message();
            throw;
        }
    }
    return None;
}

void TQVDBPicture::Changed()
{
    if (OnChange)
        OnChange();
}

#include "platform/jpeg/JPEGScale.h"

namespace {

int DivRoundUp(qint64 value, int divisor)
{
    return static_cast<int>((value + divisor - 1) / divisor);
}

}  // namespace

int JPEGScaleDenominator(TJPEGScale scale)
{
    switch (scale) {
    case jsFullSize: return 1;
    case jsHalf: return 2;
    case jsQuarter: return 4;
    case jsEighth: return 8;
    }
    return 1;
}

QSize JPEGScaledSize(QSize size, TJPEGScale scale)
{
    const int d = JPEGScaleDenominator(scale);
    return QSize(DivRoundUp(qMax(size.width(), 0), d), DivRoundUp(qMax(size.height(), 0), d));
}

TJPEGScale ChooseJPEGScale(QSize size, QSize wanted)
{
    for (TJPEGScale s : {jsEighth, jsQuarter, jsHalf}) {
        const QSize scaled = JPEGScaledSize(size, s);
        if (scaled.width() >= wanted.width() && scaled.height() >= wanted.height())
            return s;
    }
    return jsFullSize;
}

#pragma once

#include <QSize>

// The reductions the decoder can apply while decompressing (DCT scaling).
enum TJPEGScale { jsFullSize, jsHalf, jsQuarter, jsEighth };

// 1, 2, 4 or 8.
int JPEGScaleDenominator(TJPEGScale scale);

// The size of a picture of the given size decoded at the scale; each side
// is rounded up, as the decoder does (a 9-pixel side at 1/8 gives 2).
QSize JPEGScaledSize(QSize size, TJPEGScale scale);

// The strongest reduction whose result still covers `wanted` in both
// directions; jsFullSize when even the full picture is smaller. A wanted
// side of zero or less asks for nothing in that direction.
TJPEGScale ChooseJPEGScale(QSize size, QSize wanted);

#include "platform/jpeg/PictureRect.h"

#include <cmath>

QRect StretchedPictureRect(QSize client, QSize picture)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return {};
    // The ratio is kept in single precision, the division done wider, so that
    // the truncation lands where the control has always drawn.
    const float r = float(picture.width()) / float(picture.height());
    int width = client.width();
    int height = client.height();
    if (r > 1)
        height = static_cast<int>(std::trunc(double(height) / double(r)));
    else
        width = static_cast<int>(std::trunc(double(width) * double(r)));
    return QRect(0, 0, width, height);
}

QRect PlacedPictureRect(QSize client, QSize picture, bool center)
{
    QRect r(0, 0, picture.width(), picture.height());
    if (center)
        r.translate((client.width() - picture.width()) / 2, (client.height() - picture.height()) / 2);
    return r;
}

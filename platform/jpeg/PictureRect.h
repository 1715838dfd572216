#pragma once

#include <QRect>
#include <QSize>

// Where the image control draws its picture inside its client area (whose
// top-left corner is 0, 0). The rest of the area shows the fill colour.

// Stretched: the rectangle starts at the client's top-left corner; with
// r = width / height of the picture, a wide picture (r > 1) keeps the
// client's width and gets the client's height / r, any other keeps the
// client's height and gets the client's width * r (both truncated). In a
// square area this keeps the picture's proportions. An empty picture gives
// an empty rectangle: nothing is drawn.
QRect StretchedPictureRect(QSize client, QSize picture);

// At its own size: at 0, 0, or centred, the offsets (client - picture) / 2
// truncated toward zero, so that a picture larger than the area is cut on
// both sides.
QRect PlacedPictureRect(QSize client, QSize picture, bool center);

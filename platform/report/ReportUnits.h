#pragma once

#include <cmath>

// Report geometry is kept in whole micrometres, so that layouts given in
// millimetres or inches add up without drift.
using TMicrons = int;

constexpr TMicrons MM(double Millimetres)
{
    return static_cast<TMicrons>(Millimetres * 1000.0 + (Millimetres < 0 ? -0.5 : 0.5));
}
constexpr TMicrons Inches(double Value)
{
    return MM(Value * 25.4);
}
constexpr TMicrons PointsToMicrons(double Points)
{
    return MM(Points * 25.4 / 72.0);
}
constexpr double MicronsToPoints(TMicrons Value)
{
    return Value * 72.0 / 25400.0;
}

// Letter paper.
constexpr TMicrons LetterWidth = 215900;
constexpr TMicrons LetterHeight = 279400;

// A rectangle in micrometres; Right and Bottom lie just outside it.
struct TRectUm {
    TMicrons Left = 0;
    TMicrons Top = 0;
    TMicrons Width = 0;
    TMicrons Height = 0;
    TMicrons Right() const { return Left + Width; }
    TMicrons Bottom() const { return Top + Height; }
    bool operator==(const TRectUm&) const = default;
};

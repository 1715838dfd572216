#pragma once

#include "platform/report/PictureSource.h"
#include "platform/report/ReportUnits.h"

#include <QColor>
#include <QString>
#include <memory>
#include <vector>

enum class TDrawKind { dkText, dkLine, dkShape, dkImage, dkGlyph };
using enum TDrawKind;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psClear };

struct TDrawFont {
    QString Name = "Liberation Sans";
    double Size = 10;  // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor Color = Qt::black;
    int CharSet = 0;  // 2: a symbol font (the check box's glyphs)
    bool operator==(const TDrawFont&) const = default;
};

struct TDrawPen {
    QColor Color = Qt::black;
    TMicrons Width = PointsToMicrons(0.75);
    TPenStyle Style = psSolid;
    bool operator==(const TDrawPen&) const = default;
};

struct TDrawBrush {
    QColor Color = Qt::white;
    bool Clear = true;  // no fill
    bool operator==(const TDrawBrush&) const = default;
};

// One thing drawn on a page, in page coordinates (0, 0 is the paper's top
// left corner). Text items hold exactly one line, already placed: the
// painters draw it as it stands and never wrap. A line runs from (Left, Top)
// to (Right, Bottom) of its rectangle, one side of which is zero.
struct TDrawItem {
    TDrawKind Kind = dkText;
    QString ComponentName;
    QString BandName;
    TRectUm Rect;
    QString Text;  // a text item's line; an image's text when it cannot be drawn
    TDrawFont Font;
    TAlignment Alignment = taLeftJustify;
    TDrawPen Pen;
    TDrawBrush Brush;
    TShapeType Shape = stRectangle;
    TMicrons CornerRadius = 0;  // round rectangles
    std::shared_ptr<TPictureSource> Picture;  // dkImage
    int GlyphCode = 0;  // dkGlyph: the symbol font's character code
    bool Transparent = true;  // a text's or glyph's background left unpainted
    QColor Background = Qt::white;
};

struct TReportPage {
    int PageNo = 0;  // 1-based
    std::vector<TDrawItem> Items;

    // The items of one component, in drawing order.
    std::vector<const TDrawItem*> ItemsOf(const QString& ComponentName) const;
    const TDrawItem* FindItem(const QString& ComponentName) const;  // the first; nullptr when none
    QStringList Texts(const QString& ComponentName) const;
};

enum TPrinterOrientation { poPortrait, poLandscape };

// A generated report: its paper and its pages.
struct TReportDocument {
    QString DocumentName = "Report";  // the print job's name
    TMicrons PaperWidth = LetterWidth;  // as printed, landscape already turned
    TMicrons PaperHeight = LetterHeight;
    TPrinterOrientation Orientation = poPortrait;
    int PaperSize = 1;  // the paper size code: 1 is Letter
    std::vector<TReportPage> Pages;

    int PageCount() const { return static_cast<int>(Pages.size()); }
    // Every item of a component over all pages, with its page number.
    std::vector<std::pair<int, const TDrawItem*>> ItemsOf(const QString& ComponentName) const;
};

#include "platform/report/ReportPainter.h"

#include "platform/report/ReportError.h"

#include <QFileInfo>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextLayout>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace {

class TPagePainter {
public:
    TPagePainter(QPainter& P, double PixelsPerMicron, int PictureDPI)
        : FP(P), FScale(PixelsPerMicron), FPictureDPI(PictureDPI)
    {
        const int DPI = P.device() ? P.device()->logicalDpiY() : 96;
        FFontFactor = PixelsPerMicron * 25400.0 / (DPI > 0 ? DPI : 96);
    }

    // In the painter's units: half a device pixel.
    void SetThinnestPen(double Width) { FThinnestPen = Width; }

    void Paint(const TDrawItem& Item)
    {
        switch (Item.Kind) {
        case dkText: Text(Item, Item.Text); break;
        case dkLine: Line(Item); break;
        case dkShape: Shape(Item); break;
        case dkImage: Image(Item); break;
        case dkGlyph: Glyph(Item); break;
        }
    }

private:
    QRectF Rect(const TRectUm& R) const
    {
        return QRectF(R.Left * FScale, R.Top * FScale, R.Width * FScale, R.Height * FScale);
    }

    QPen Pen(const TDrawPen& Pen) const
    {
        if (Pen.Style == psClear)
            return QPen(Qt::NoPen);
        QPen Out(Pen.Color, std::max(Pen.Width * FScale, FThinnestPen));
        switch (Pen.Style) {
        case psDash: Out.setStyle(Qt::DashLine); break;
        case psDot: Out.setStyle(Qt::DotLine); break;
        case psDashDot: Out.setStyle(Qt::DashDotLine); break;
        default: Out.setStyle(Qt::SolidLine); break;
        }
        Out.setCapStyle(Qt::FlatCap);
        return Out;
    }

    // A line as drawn: its width and its glyphs, placed from its baseline.
    struct TShapedLine {
        double Width = 0;
        QList<QGlyphRun> Glyphs;
    };

    // One font and its metrics per drawn font, made once for the document.
    struct TPaintFont {
        QFont Font;
        QFontMetricsF Metrics;
        // Many lines repeat from record to record: each is measured and
        // shaped once.
        QHash<QString, TShapedLine> Lines;
        TShapedLine& Line(const QString& Text, QPaintDevice* Device)
        {
            auto It = Lines.find(Text);
            if (It == Lines.end()) {
                It = Lines.insert(Text, TShapedLine{});
                TShapedLine& Shaped = *It;
                QTextLayout Layout(Text, Font, Device);
                QTextOption Option;
                Option.setWrapMode(QTextOption::NoWrap);
                Layout.setTextOption(Option);
                Layout.beginLayout();
                QTextLine L = Layout.createLine();
                Layout.endLayout();
                Shaped.Width = L.isValid() ? L.horizontalAdvance() : 0;
                Shaped.Glyphs = L.isValid() ? L.glyphRuns() : QList<QGlyphRun>();
                // From the top of the line to its baseline.
                const QPointF Baseline(0, L.isValid() ? L.ascent() : 0);
                for (QGlyphRun& Run : Shaped.Glyphs) {
                    QList<QPointF> At = Run.positions();
                    for (QPointF& P : At)
                        P -= Baseline;
                    Run.setPositions(At);
                }
            }
            return *It;
        }
    };

    TPaintFont& PaintFont(const TDrawFont& F)
    {
        const auto Key = std::make_tuple(F.Name, F.Size, F.Bold, F.Italic, F.Underline);
        auto It = FFonts.find(Key);
        if (It == FFonts.end()) {
            const QFont Made = Font(F);
            It = FFonts
                     .emplace(
                         Key,
                         std::make_unique<TPaintFont>(TPaintFont{Made, QFontMetricsF(Made, FP.device())}))
                     .first;
        }
        return *It->second;
    }

    QFont Font(const TDrawFont& F) const
    {
        QFont Out(F.Name);
        Out.setPointSizeF(std::max(F.Size * FFontFactor, 0.1));
        Out.setBold(F.Bold);
        Out.setItalic(F.Italic);
        Out.setUnderline(F.Underline);
        Out.setHintingPreference(QFont::PreferNoHinting);
        Out.setKerning(false);
        return Out;
    }

    void Text(const TDrawItem& Item, const QString& Line)
    {
        const QRectF Box = Rect(Item.Rect);
        if (!Item.Transparent)
            FP.fillRect(Box, Item.Background);
        if (Line.isEmpty())
            return;
        TPaintFont& F = PaintFont(Item.Font);
        const QFontMetricsF& M = F.Metrics;
        // Most lines keep the font and colour of the one before.
        if (FTextFont != &F) {
            FP.setFont(F.Font);
            FTextFont = &F;
        }
        if (!FTextPen || FTextColor != Item.Font.Color) {
            FP.setPen(Item.Font.Color);
            FTextColor = Item.Font.Color;
            FTextPen = true;
        }
        const TShapedLine& Shaped = F.Line(Line, FP.device());
        const double Width = Shaped.Width;
        double X = Box.left();
        if (Item.Alignment == taRightJustify)
            X = Box.right() - Width;
        else if (Item.Alignment == taCenter)
            X = Box.left() + (Box.width() - Width) / 2;
        const QPointF At(X, Box.top() + M.ascent());
        // What does not fit its box is cut at the box's sides; a clip for
        // every line that fits would only fill the file.
        const bool Fits = X >= Box.left() && X + Width <= Box.right() && M.height() <= 2 * Box.height();
        if (!Fits) {
            FP.save();
            FP.setClipRect(Box.adjusted(0, -Box.height(), 0, Box.height()));
        }
        for (const QGlyphRun& Run : Shaped.Glyphs)
            FP.drawGlyphRun(At, Run);
        if (!Fits)
            FP.restore();
    }

    void Line(const TDrawItem& Item)
    {
        FTextPen = false;
        FP.setPen(Pen(Item.Pen));
        const QRectF R = Rect(Item.Rect);
        FP.drawLine(QLineF(R.topLeft(), R.bottomRight()));
    }

    void Shape(const TDrawItem& Item)
    {
        FTextPen = false;
        FP.setPen(Pen(Item.Pen));
        FP.setBrush(Item.Brush.Clear ? QBrush(Qt::NoBrush) : QBrush(Item.Brush.Color));
        QRectF R = Rect(Item.Rect);
        if (Item.Shape == stSquare || Item.Shape == stRoundSquare || Item.Shape == stCircle) {
            const double Side = std::min(R.width(), R.height());
            R = QRectF(R.left() + (R.width() - Side) / 2, R.top() + (R.height() - Side) / 2, Side, Side);
        }
        switch (Item.Shape) {
        case stRoundRect:
        case stRoundSquare: {
            const double Radius = Item.CornerRadius * FScale;
            FP.drawRoundedRect(R, Radius, Radius);
            break;
        }
        case stEllipse:
        case stCircle: FP.drawEllipse(R); break;
        default: FP.drawRect(R); break;
        }
        FP.setBrush(Qt::NoBrush);
    }

    void Image(const TDrawItem& Item)
    {
        const QRectF Target = Rect(Item.Rect);
        QImage Picture;
        if (Item.Picture) {
            const double PixelsPerMicron = FPictureDPI > 0 ? FPictureDPI / 25400.0 : FScale;
            const QSize Wanted(std::max(1, static_cast<int>(std::ceil(Item.Rect.Width * PixelsPerMicron))),
                               std::max(1, static_cast<int>(std::ceil(Item.Rect.Height * PixelsPerMicron))));
            Picture = Item.Picture->Render(Wanted);
            if (!Picture.isNull()
                && (Picture.width() > Wanted.width() * 3 / 2 || Picture.height() > Wanted.height() * 3 / 2))
                Picture = Picture.scaled(Wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        if (Picture.isNull()) {
            // A picture that cannot be drawn leaves its box with its text only.
            TDrawItem Alt = Item;
            Alt.Kind = dkText;
            Alt.Rect.Height = std::min(Alt.Rect.Height, PointsToMicrons(Item.Font.Size * 1.2));
            Text(Alt, Item.Text);
            return;
        }
        FP.drawImage(Target, Picture);
    }

    // The symbol font's boxes and marks, drawn as lines so that no symbol
    // font is needed: 168 an empty box, 254 a box with a check mark, 253 a
    // box with an X, 252 a check mark, 251 an X, 32 nothing.
    void Glyph(const TDrawItem& Item)
    {
        const QRectF R = Rect(Item.Rect);
        if (!Item.Transparent)
            FP.fillRect(R, Item.Background);
        const double Side = std::min(R.width(), R.height()) * 0.78;
        const QRectF Box(R.left() + Side * 0.08, R.top() + (R.height() - Side) / 2, Side, Side);
        QPen P(Item.Font.Color, std::max(Side * 0.07, 0.5));
        P.setJoinStyle(Qt::MiterJoin);
        FTextPen = false;
        FP.setPen(P);
        FP.setBrush(Qt::NoBrush);
        const int Code = Item.GlyphCode;
        if (Code == 168 || Code == 253 || Code == 254)
            FP.drawRect(Box);
        const QRectF Mark = Box.adjusted(Side * 0.18, Side * 0.18, -Side * 0.18, -Side * 0.18);
        if (Code == 254 || Code == 252) {
            QPainterPath Tick;
            Tick.moveTo(Mark.left(), Mark.top() + Mark.height() * 0.55);
            Tick.lineTo(Mark.left() + Mark.width() * 0.38, Mark.bottom());
            Tick.lineTo(Mark.right(), Mark.top());
            QPen Thick = P;
            Thick.setWidthF(P.widthF() * 1.6);
            FP.setPen(Thick);
            FP.drawPath(Tick);
        } else if (Code == 253 || Code == 251) {
            FP.drawLine(Mark.topLeft(), Mark.bottomRight());
            FP.drawLine(Mark.topRight(), Mark.bottomLeft());
        }
    }

    QPainter& FP;
    std::map<std::tuple<QString, double, bool, bool, bool>, std::unique_ptr<TPaintFont>> FFonts;
    // What the painter holds for text now; nothing else sets its font.
    const TPaintFont* FTextFont = nullptr;
    bool FTextPen = false;
    QColor FTextColor;
    double FScale;
    int FPictureDPI;
    double FFontFactor = 1;
    double FThinnestPen = 0.5;
};

void SetUpPage(QPagedPaintDevice& Device, const TReportDocument& Document)
{
    const QPageSize Size = Document.PaperSize == 1
        ? QPageSize(QPageSize::Letter)
        : QPageSize(QSizeF(Document.PaperWidth / 1000.0, Document.PaperHeight / 1000.0),
                    QPageSize::Millimeter);
    QPageLayout Layout(Size,
                       Document.Orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
    Layout.setMode(QPageLayout::FullPageMode);
    Device.setPageLayout(Layout);
}

// A font on a device goes to whole pixels, so that a line measured at print
// size may come out wider than its box at a screen's zoom or a printer's
// resolution and lose its last word there. Pages are painted in the units
// their lines were measured in and scaled as a whole: the screen at every
// zoom, the printer and the PDF show the same lines and words.
TPagePainter PageUnitPainter(QPainter& Painter, double DevicePerMicron, int PictureDPI)
{
    constexpr double PageDPI = 1200.0;
    const double PagePerMicron = PageDPI / 25400.0;
    Painter.scale(DevicePerMicron / PagePerMicron, DevicePerMicron / PagePerMicron);
    TPagePainter P(Painter, PagePerMicron, PictureDPI);
    P.SetThinnestPen(0.5 * PagePerMicron / DevicePerMicron);
    return P;
}

}  // namespace

void PaintReportPage(QPainter& Painter, const TReportPage& Page, double PixelsPerMicron)
{
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.setRenderHint(QPainter::TextAntialiasing, true);
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    TPagePainter P
        = PageUnitPainter(Painter, PixelsPerMicron, std::max(1, qRound(PixelsPerMicron * 25400.0)));
    for (const TDrawItem& Item : Page.Items)
        P.Paint(Item);
    Painter.restore();
}

void PrintReportDocument(const TReportDocument& Document, QPrinter& Printer)
{
    Printer.setDocName(Document.DocumentName);
    Printer.setFullPage(true);
    SetUpPage(Printer, Document);
    int From = Printer.fromPage(), To = Printer.toPage();
    if (Printer.printRange() != QPrinter::PageRange || From <= 0) {
        From = 1;
        To = Document.PageCount();
    }
    if (Printer.printRange() == QPrinter::CurrentPage) {
        From = To = std::clamp(Printer.fromPage(), 1, std::max(1, Document.PageCount()));
    }
    To = std::min(To, Document.PageCount());
    if (From > To)
        return;
    // A printer that cannot make copies itself gets each page as often as asked.
    const int Copies = Printer.supportsMultipleCopies() ? 1 : std::max(1, Printer.copyCount());
    const bool Collate = Printer.collateCopies();
    auto PrintPages = [&](QPagedPaintDevice& Device, QPainter& Painter, int Resolution) {
        const double PixelsPerMicron = Resolution / 25400.0;
        bool First = true;
        // One painter for the document: its fonts and metrics are made once.
        TPagePainter P = PageUnitPainter(Painter, PixelsPerMicron, std::min(Resolution, 300));
        auto PrintPage = [&](int PageNo) {
            if (!First)
                Device.newPage();
            First = false;
            for (const TDrawItem& Item : Document.Pages[static_cast<size_t>(PageNo - 1)].Items)
                P.Paint(Item);
        };
        if (Collate) {
            for (int C = 0; C < Copies; ++C)
                for (int PageNo = From; PageNo <= To; ++PageNo)
                    PrintPage(PageNo);
        } else {
            for (int PageNo = From; PageNo <= To; ++PageNo)
                for (int C = 0; C < Copies; ++C)
                    PrintPage(PageNo);
        }
    };
    if (Printer.outputFormat() == QPrinter::PdfFormat && !Printer.outputFileName().isEmpty()) {
        // Printed to a file: written whole or not at all, so that a full disk
        // leaves no half-written file and keeps the one that was there.
        const QString FileName = Printer.outputFileName();
        QSaveFile File(FileName);
        if (!File.open(QIODevice::WriteOnly))
            throw EReportError("Cannot create file \"" + QFileInfo(FileName).absoluteFilePath() + "\". "
                               + File.errorString());
        {
            QPdfWriter Writer(&File);
            Writer.setResolution(Printer.resolution());
            Writer.setTitle(Document.DocumentName);
            Writer.setCreator("Stormledger");
            SetUpPage(Writer, Document);
            QPainter Painter;
            if (!Painter.begin(&Writer))
                throw EReportError("Cannot write the PDF file \"" + FileName + "\".");
            Painter.setRenderHint(QPainter::Antialiasing, true);
            PrintPages(Writer, Painter, Writer.resolution());
            Painter.end();
        }
        if (!File.flush() || File.error() != QFileDevice::NoError || !File.commit())
            throw EReportError("Cannot write the PDF file \"" + FileName + "\". " + File.errorString());
        return;
    }
    QPainter Painter;
    if (!Painter.begin(&Printer))
        throw EReportError("The printer \"" + Printer.printerName() + "\" cannot be opened.");
    PrintPages(Printer, Painter, Printer.resolution());
    if (!Painter.end())
        throw EReportError("The report could not be printed.");
}

void WriteReportPDF(const TReportDocument& Document, const QString& FileName, int PictureDPI)
{
    QSaveFile File(FileName);
    if (!File.open(QIODevice::WriteOnly))
        throw EReportError("Cannot create file \"" + QFileInfo(FileName).absoluteFilePath() + "\". "
                           + File.errorString());
    {
        QPdfWriter Writer(&File);
        Writer.setResolution(1200);
        Writer.setTitle(Document.DocumentName);
        Writer.setCreator("Stormledger");
        SetUpPage(Writer, Document);
        QPainter Painter;
        if (!Painter.begin(&Writer))
            throw EReportError("Cannot write the PDF file \"" + FileName + "\".");
        Painter.setRenderHint(QPainter::Antialiasing, true);
        const double PixelsPerMicron = Writer.resolution() / 25400.0;
        TPagePainter P(Painter, PixelsPerMicron, PictureDPI);
        for (int I = 0; I < Document.PageCount(); ++I) {
            if (I > 0)
                Writer.newPage();
            for (const TDrawItem& Item : Document.Pages[static_cast<size_t>(I)].Items)
                P.Paint(Item);
        }
        Painter.end();
    }
    // A buffered write that failed (a full disk) shows only at the flush.
    if (!File.flush() || File.error() != QFileDevice::NoError || !File.commit())
        throw EReportError("Cannot write the PDF file \"" + FileName + "\". " + File.errorString());
}

#include "platform/report/ReportLayoutContext.h"

#include "platform/report/Report.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <cmath>
#include <map>
#include <mutex>

namespace {

// Every line is measured on one device of 1200 dots per inch, whatever
// paints it later.
constexpr double MeasureDPI = 1200.0;

const QImage& MeasureDevice()
{
    static const QImage Device = [] {
        QImage I(1, 1, QImage::Format_RGB32);
        const int DotsPerMeter = qRound(MeasureDPI / 0.0254);
        I.setDotsPerMeterX(DotsPerMeter);
        I.setDotsPerMeterY(DotsPerMeter);
        return I;
    }();
    return Device;
}

TMicrons DotsToMicrons(double Dots)
{
    return static_cast<TMicrons>(Dots * 25400.0 / MeasureDPI + 0.5);
}

struct TFontKey {
    QString Name;
    double Size;
    bool Bold, Italic;
    bool operator<(const TFontKey& O) const
    {
        return std::tie(Name, Size, Bold, Italic) < std::tie(O.Name, O.Size, O.Bold, O.Italic);
    }
};

const QFontMetricsF& Metrics(const TDrawFont& Font)
{
    static std::map<TFontKey, std::unique_ptr<QFontMetricsF>> Cache;
    TFontKey Key{Font.Name, Font.Size, Font.Bold, Font.Italic};
    auto It = Cache.find(Key);
    if (It == Cache.end()) {
        QFont F(Font.Name);
        F.setPointSizeF(Font.Size);
        F.setBold(Font.Bold);
        F.setItalic(Font.Italic);
        F.setHintingPreference(QFont::PreferNoHinting);
        F.setKerning(false);
        It = Cache.emplace(Key, std::make_unique<QFontMetricsF>(F, &MeasureDevice())).first;
    }
    return *It->second;
}

thread_local TMeasureCache* ActiveCache = nullptr;

struct TWrapKey {
    QString Text;
    TMicrons Width;
    bool WordWrap, CharWrap;
    bool operator==(const TWrapKey&) const = default;
};

size_t qHash(const TWrapKey& K, size_t Seed = 0)
{
    return qHashMulti(Seed, K.Text, K.Width, K.WordWrap, K.CharWrap);
}

}  // namespace

// What one font has measured; a report uses a handful of fonts.
struct TMeasureCache::TFont {
    TFontKey Key;
    QHash<QString, TMicrons> Widths;
    QHash<TWrapKey, QStringList> Wrapped;
};

TMeasureCache::TMeasureCache() : FOuter(ActiveCache)
{
    ActiveCache = this;
}

TMeasureCache::~TMeasureCache()
{
    ActiveCache = FOuter;
}

TMeasureCache::TFont& TMeasureCache::Font(const TDrawFont& Font)
{
    for (const auto& F : FFonts)
        if (F->Key.Name == Font.Name && F->Key.Size == Font.Size && F->Key.Bold == Font.Bold
            && F->Key.Italic == Font.Italic)
            return *F;
    FFonts.push_back(std::make_unique<TFont>());
    FFonts.back()->Key = TFontKey{Font.Name, Font.Size, Font.Bold, Font.Italic};
    return *FFonts.back();
}

TReportLayoutContext::TReportLayoutContext(TppReport& Report, const TFormatSettings& Settings)
    : FReport(Report), FSettings(Settings)
{ }

int TReportLayoutContext::PageNo() const
{
    return FReport.PageNo();
}

int TReportLayoutContext::PageCount() const
{
    return FReport.PageCount();
}

void TReportLayoutContext::MarkItems(size_t First, size_t End, unsigned Flags)
{
    if (ItemFlags.size() < End)
        ItemFlags.resize(End, ifNone);
    for (size_t I = First; I < End; ++I)
        ItemFlags[I] |= Flags;
}

TDrawFont TReportLayoutContext::DrawFont(const TppFont& Font)
{
    TDrawFont Out;
    // Every component of a band asks for its font for every record; the
    // name of the one asked last is kept.
    thread_local QString LastName, LastDrawn = "Liberation Sans";
    if (Font.Name != LastName) {
        const QString Name = Font.Name.trimmed();
        LastDrawn
            = Name.isEmpty() || Name.compare("Arial", Qt::CaseInsensitive) == 0 ? "Liberation Sans" : Name;
        LastName = Font.Name;
    }
    Out.Name = LastDrawn;
    Out.Size = Font.Size;
    Out.Bold = Font.Bold;
    Out.Italic = Font.Italic;
    Out.Underline = Font.Underline;
    Out.Color = Font.Color;
    return Out;
}

TMicrons TReportLayoutContext::LineHeight(const TDrawFont& Font)
{
    return DotsToMicrons(Metrics(Font).height());
}

TMicrons TReportLayoutContext::TextWidth(const TDrawFont& Font, const QString& Text)
{
    if (!ActiveCache)
        return DotsToMicrons(Metrics(Font).horizontalAdvance(Text));
    auto& Widths = ActiveCache->Font(Font).Widths;
    auto It = Widths.constFind(Text);
    if (It == Widths.constEnd())
        It = Widths.insert(Text, DotsToMicrons(Metrics(Font).horizontalAdvance(Text)));
    return *It;
}

namespace {

QStringList Paragraphs(const QString& Text)
{
    QStringList Out;
    QString Cur;
    for (int I = 0; I < Text.size(); ++I) {
        const QChar C = Text[I];
        if (C == '\r' || C == '\n') {
            Out << Cur;
            Cur.clear();
            if (C == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n')
                ++I;
        } else {
            Cur += C;
        }
    }
    // A closing line break ends the last line; it starts no new one.
    if (!Cur.isEmpty() || Out.isEmpty())
        Out << Cur;
    return Out;
}

// Whether a cut before At would split one character: the halves of a
// character beyond the basic plane, or a letter and its accents.
bool InsideCharacter(const QString& Text, int At)
{
    if (At <= 0 || At >= Text.size())
        return false;
    const QChar C = Text[At];
    return (C.isLowSurrogate() && Text[At - 1].isHighSurrogate()) || C.isMark();
}

// The longest part of Text from Pos (at least one character) that fits
// Width. It looks only as far as a line can reach, so that a long
// paragraph costs in proportion to its length.
int FittingChars(const QFontMetricsF& M, const QString& Text, int Pos, double Width)
{
    const int Size = static_cast<int>(Text.size()) - Pos;
    int Hi = std::min(Size, static_cast<int>(Width / std::max(1.0, M.averageCharWidth() / 3)) + 8);
    // Most lines fit whole: one measure instead of a search.
    if (Hi == Size && M.horizontalAdvance(Pos == 0 ? Text : Text.mid(Pos)) <= Width)
        return Size;
    while (Hi < Size && M.horizontalAdvance(Text.mid(Pos, Hi)) <= Width)
        Hi = std::min(Size, Hi * 2);
    int Lo = 1;
    while (Lo < Hi) {
        const int Mid = (Lo + Hi + 1) / 2;
        if (M.horizontalAdvance(Text.mid(Pos, Mid)) <= Width)
            Lo = Mid;
        else
            Hi = Mid - 1;
    }
    // Whole characters only; one wider than the line stays whole.
    int Fit = Lo;
    while (Fit > 1 && InsideCharacter(Text, Pos + Fit))
        --Fit;
    while (InsideCharacter(Text, Pos + Fit))
        ++Fit;
    return Fit;
}

void WrapParagraph(const QFontMetricsF& M, const QString& Para, double Width, bool CharWrap, QStringList& Out)
{
    const int Size = static_cast<int>(Para.size());
    int Pos = 0;
    while (Pos < Size) {
        const int Fit = FittingChars(M, Para, Pos, Width);
        if (Pos + Fit >= Size) {
            Out << Para.mid(Pos);
            return;
        }
        int Cut = Fit;
        if (!CharWrap) {
            // Back to the last blank within the fitting part; a word longer
            // than the line is broken where it must be.
            for (int I = Fit; I > 0; --I)
                if (Para[Pos + I] == ' ') {
                    Cut = I;
                    break;
                }
        }
        QString Line = Para.mid(Pos, Cut);
        while (Line.endsWith(' '))
            Line.chop(1);
        Out << Line;
        Pos += Cut;
        while (Pos < Size && Para[Pos] == ' ')
            ++Pos;
    }
}

// Tabs become blanks up to the next stop, every eight average characters,
// so that what is measured is what is drawn. The width so far is summed a
// piece at a time, so that a long paragraph of tabs costs in proportion to
// its length.
QString ExpandTabs(const QFontMetricsF& M, const QString& Para)
{
    if (!Para.contains('\t'))
        return Para;
    const double Stop = 8 * M.averageCharWidth();
    const double Blank = std::max(M.horizontalAdvance(' '), 1.0);
    QString Out;
    double Width = 0;
    qsizetype From = 0;
    for (qsizetype I = Para.indexOf('\t'); I >= 0; I = Para.indexOf('\t', From)) {
        const QString Piece = Para.mid(From, I - From);
        Out += Piece;
        Width += M.horizontalAdvance(Piece);
        const double Next = (std::floor(Width / Stop) + 1) * Stop;
        const int Blanks = std::max(1, static_cast<int>(std::lround((Next - Width) / Blank)));
        Out += QString(Blanks, ' ');
        Width += Blanks * Blank;
        From = I + 1;
    }
    Out += Para.mid(From);
    return Out;
}

}  // namespace

QStringList TReportLayoutContext::WrapText(const TDrawFont& Font, const QString& Text, TMicrons Width,
                                           bool WordWrap, bool CharWrap)
{
    if (!ActiveCache)
        return Wrap(Font, Text, Width, WordWrap, CharWrap);
    auto& Wrapped = ActiveCache->Font(Font).Wrapped;
    const TWrapKey Key{Text, Width, WordWrap, CharWrap};
    auto It = Wrapped.constFind(Key);
    if (It == Wrapped.constEnd())
        It = Wrapped.insert(Key, Wrap(Font, Text, Width, WordWrap, CharWrap));
    return *It;
}

QStringList TReportLayoutContext::Wrap(const TDrawFont& Font, const QString& Text, TMicrons Width,
                                       bool WordWrap, bool CharWrap)
{
    QStringList Out;
    const QFontMetricsF& M = Metrics(Font);
    const double WidthDots = Width * MeasureDPI / 25400.0;
    for (const QString& Line : Paragraphs(Text)) {
        const QString Para = ExpandTabs(M, Line);
        if (!WordWrap || Para.isEmpty() || WidthDots <= 0)
            Out << Para;
        else
            WrapParagraph(M, Para, WidthDots, CharWrap, Out);
    }
    return Out;
}

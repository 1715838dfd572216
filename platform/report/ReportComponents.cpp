#include "platform/report/ReportComponents.h"

#include "platform/report/ComponentLayout.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFormat.h"
#include "platform/report/ReportPipeline.h"

#include "platform/db/DBDataSet.h"
#include "platform/db/DBField.h"
#include "platform/db/DBFormat.h"

#include <algorithm>
#include <cmath>

TppComponent::TppComponent(const QString& AName) : Name(AName)
{ }

TppComponent::~TppComponent() = default;

void TppComponent::SetBounds(TMicrons ALeft, TMicrons ATop, TMicrons AWidth, TMicrons AHeight)
{
    Left = ALeft;
    Top = ATop;
    Width = AWidth;
    Height = AHeight;
}

TppReport* TppComponent::Report() const
{
    return FBand ? FBand->Report() : nullptr;
}

bool TppComponent::Printing() const
{
    TppReport* R = Report();
    return R && R->Printing();
}

TDrawItem TppComponent::BaseItem(TDrawKind Kind) const
{
    TDrawItem Item;
    Item.Kind = Kind;
    Item.ComponentName = Name;
    Item.Font = TReportLayoutContext::DrawFont(Font);
    Item.Alignment = Alignment;
    Item.Transparent = Transparent;
    Item.Background = Color;
    return Item;
}

namespace {

// Text lines placed one under the other from Top, in the box's width
// (or the text's width with AutoSize). Lines below MaxHeight (when >= 0)
// are left out. Returns the height the lines take.
TMicrons PlaceLines(const TppComponent& C, TDrawItem Base, const QStringList& Lines, TMicrons Top,
                    bool AutoSize, TMicrons MaxHeight, TReportLayoutContext& Context,
                    std::vector<TDrawItem>& Items, TMicrons Leading = 0)
{
    const TMicrons LineH = TReportLayoutContext::LineHeight(Base.Font);
    TMicrons Y = 0;
    for (const QString& Line : Lines) {
        if (MaxHeight >= 0 && Y + LineH > MaxHeight && Y > 0)
            break;
        if (Line.isEmpty()) {  // an empty line takes its room and draws nothing
            Y += LineH + Leading;
            continue;
        }
        TDrawItem Item = Base;
        Item.Text = Line;
        TMicrons W = C.Width;
        if (AutoSize)
            W = TReportLayoutContext::TextWidth(Base.Font, Line);
        Item.Rect = {C.Left, Top + Y, W, LineH};
        if (AutoSize && C.Alignment == taRightJustify)
            Item.Rect.Left = C.Left + C.Width - W;
        const size_t First = Items.size();
        Items.push_back(std::move(Item));
        Context.MarkItems(First, Items.size(), TReportLayoutContext::ifTextLine);
        Y += LineH + Leading;
    }
    return Lines.isEmpty() ? 0 : Y - Leading;
}

}  // namespace

TMicrons TppLabel::Layout(TReportLayoutContext& Context, TMicrons PrintTop, std::vector<TDrawItem>& Items)
{
    const TDrawItem Base = BaseItem(dkText);
    const QStringList Lines = TReportLayoutContext::WrapText(Base.Font, Caption, Width, WordWrap, false);
    PlaceLines(*this, Base, Lines, PrintTop, AutoSize, Height, Context, Items);
    return Height;
}

QString TppDBText::FieldText() const
{
    if (!DataPipeline)
        return QString();
    TField& Field = DataPipeline->FieldByName(DataField);
    // A date and time goes on as its day number: a QDateTime would be made
    // only to be turned back, asking the time-zone database each time.
    QVariant Value;
    if (Field.DataType() != ftDateTime)
        Value = DataPipeline->GetFieldValue(DataField);
    else if (!(Field.DataSet() && Field.DataSet()->IsEmpty()) && !Field.IsNull())
        Value = RoundedDateTime(Field.AsDateTime());
    return PrintedText(Value, PrintedKindOf(Field.DataType()), DisplayFormat, BlankWhenZero, FormatSettings);
}

TMicrons TppDBText::Layout(TReportLayoutContext& Context, TMicrons PrintTop, std::vector<TDrawItem>& Items)
{
    const TDrawItem Base = BaseItem(dkText);
    const QString Text = FieldText();
    if (Text.isEmpty())
        return Height;
    const QStringList Lines = TReportLayoutContext::WrapText(Base.Font, Text, Width, WordWrap, false);
    PlaceLines(*this, Base, Lines, PrintTop, AutoSize, Height, Context, Items);
    return Height;
}

TMicrons TppMemo::Layout(TReportLayoutContext& Context, TMicrons PrintTop, std::vector<TDrawItem>& Items)
{
    const TDrawItem Base = BaseItem(dkText);
    const QStringList Lines
        = TReportLayoutContext::WrapText(Base.Font, PrintedText(), Width, WordWrap || CharWrap, CharWrap);
    QStringList Printed = Lines;
    if (Printed.size() == 1 && Printed.first().isEmpty())
        Printed.clear();
    const TMicrons Used
        = PlaceLines(*this, Base, Printed, PrintTop, false, Stretch ? -1 : Height, Context, Items, Leading);
    return Stretch ? Used : Height;
}

QString TppDBMemo::PrintedText() const
{
    if (!DataPipeline)
        return QString();
    return DataPipeline->GetFieldAsString(DataField);
}

void TppDBCalc::Reset()
{
    State = {};
}

void TppDBCalc::Accumulate()
{
    if (!DataPipeline || DataPipeline->IsEmpty())
        return;
    const QVariant V = DataPipeline->GetFieldValue(DataField);
    if (V.isNull())
        return;
    double X = 0;
    if (DBCalcType != dcCount) {
        bool Ok = false;
        X = V.toDouble(&Ok);
        if (!Ok)
            return;
    }
    if (State.Count == 0) {
        State.Min = State.Max = X;
    } else {
        State.Min = std::min(State.Min, X);
        State.Max = std::max(State.Max, X);
    }
    State.Sum += X;
    ++State.Count;
}

double TppDBCalc::Value() const
{
    switch (DBCalcType) {
    case dcSum: return State.Sum;
    case dcCount: return static_cast<double>(State.Count);
    case dcMin: return State.Min;
    case dcMax: return State.Max;
    case dcAverage: return State.Count ? State.Sum / static_cast<double>(State.Count) : 0;
    }
    return 0;
}

TMicrons TppDBCalc::Layout(TReportLayoutContext& Context, TMicrons PrintTop, std::vector<TDrawItem>& Items)
{
    const TPrintedKind Kind = DBCalcType == dcCount ? TPrintedKind::pkInteger : TPrintedKind::pkFloat;
    const QVariant V
        = DBCalcType == dcCount ? QVariant(static_cast<qlonglong>(State.Count)) : QVariant(Value());
    const QString Text = PrintedText(V, Kind, DisplayFormat, BlankWhenZero, Context.Settings());
    PlaceLines(*this, BaseItem(dkText), QStringList{Text}, PrintTop, AutoSize, Height, Context, Items);
    return Height;
}

TMicrons TppSystemVariable::Layout(TReportLayoutContext& Context, TMicrons PrintTop,
                                   std::vector<TDrawItem>& Items)
{
    const TFormatSettings& S = Context.Settings();
    const double Now = Context.Report().PrintDateTime();
    QString Text;
    switch (VarType) {
    case vtPageNo: Text = QString::number(Context.PageNo()); break;
    case vtPageNoDesc:
        Text = QString("Page %1 of %2")
                   .arg(Context.PageNo())
                   .arg(std::max(Context.PageCount(), Context.PageNo()));
        break;
    case vtPageSet:
        Text = QString("%1 of %2").arg(Context.PageNo()).arg(std::max(Context.PageCount(), Context.PageNo()));
        break;
    case vtPrintDateTime:
    case vtDateTime:
        Text = DisplayFormat.isEmpty() ? DateTimeToStr(Now, S) : FormatDateTime(DisplayFormat, Now, S);
        break;
    case vtDate:
        Text
            = DisplayFormat.isEmpty() ? DateToStr(Now, S) : FormatDateTime(DisplayFormat, std::floor(Now), S);
        break;
    case vtTime:
        Text = DisplayFormat.isEmpty() ? TimeToStr(Now, S) : FormatDateTime(DisplayFormat, Now, S);
        break;
    }
    PlaceLines(*this, BaseItem(dkText), QStringList{Text}, PrintTop, AutoSize, Height, Context, Items);
    return Height;
}

TMicrons TppLine::Layout(TReportLayoutContext&, TMicrons PrintTop, std::vector<TDrawItem>& Items)
{
    TDrawItem Item = BaseItem(dkLine);
    Item.Pen = {PenColor, PointsToMicrons(Weight), PenStyle};
    switch (Position) {
    case lpTop: Item.Rect = {Left, PrintTop, Width, 0}; break;
    case lpBottom: Item.Rect = {Left, PrintTop + Height, Width, 0}; break;
    case lpLeft: Item.Rect = {Left, PrintTop, 0, Height}; break;
    case lpRight: Item.Rect = {Left + Width, PrintTop, 0, Height}; break;
    }
    Items.push_back(std::move(Item));
    return Height;
}

TMicrons TppShape::Layout(TReportLayoutContext&, TMicrons PrintTop, std::vector<TDrawItem>& Items)
{
    TDrawItem Item = BaseItem(dkShape);
    Item.Rect = {Left, PrintTop, Width, Height};
    Item.Shape = Shape;
    Item.Pen = Pen;
    Item.Brush = Brush;
    Item.CornerRadius = CornerRadius;
    Items.push_back(std::move(Item));
    return Height;
}

TRectUm TppImage::FittedRect(QSize PictureSize) const
{
    if (PictureSize.isEmpty())
        return {Left, Top, 0, 0};
    if (!Stretch)
        return {Left, Top, Width, Height};
    if (!MaintainAspectRatio)
        return {Left, Top, Width, Height};
    const double Pw = PictureSize.width(), Ph = PictureSize.height();
    TMicrons W = Width, H = Height;
    // The side that limits the picture keeps the box's measure.
    if (Pw * Height > Ph * Width)
        H = static_cast<TMicrons>(std::llround(Width * Ph / Pw));
    else
        W = static_cast<TMicrons>(std::llround(Height * Pw / Ph));
    TMicrons X = Left, Y = Top;
    if (Center) {
        X += (Width - W) / 2;
        Y += (Height - H) / 2;
    }
    return {X, Y, W, H};
}

TMicrons TppImage::Layout(TReportLayoutContext& Context, TMicrons PrintTop, std::vector<TDrawItem>& Items)
{
    if (Picture && !Picture->Size().isEmpty()) {
        TDrawItem Item = BaseItem(dkImage);
        Item.Rect = FittedRect(Picture->Size());
        Item.Rect.Top += PrintTop - Top;
        Item.Picture = Picture;
        Item.Text = AlternateText;
        Items.push_back(std::move(Item));
    } else if (!AlternateText.isEmpty()) {
        PlaceLines(*this, BaseItem(dkText), QStringList{AlternateText}, PrintTop, false, Height, Context,
                   Items);
    }
    return Height;
}

TppRegion::~TppRegion() = default;

void TppRegion::AddComponent(std::unique_ptr<TppComponent> Component)
{
    Component->SetParent(Band(), this);
    FComponents.push_back(std::move(Component));
}

bool TppRegion::CanStretch() const
{
    if (!Stretch)
        return false;
    return std::any_of(FComponents.begin(), FComponents.end(), [](const auto& C) { return C->CanStretch(); });
}

TMicrons TppRegion::Layout(TReportLayoutContext& Context, TMicrons PrintTop, std::vector<TDrawItem>& Items)
{
    for (auto& C : FComponents)
        C->SetParent(Band(), this);
    const size_t First = Items.size();
    const TMicrons H = LayoutComponents(FComponents, Context, PrintTop - Top, Top, Height, Stretch, Items);
    if (Border) {
        TDrawItem Box = BaseItem(dkShape);
        Box.Rect = {Left, PrintTop, Width, H};
        Box.Pen = Pen;
        Items.insert(Items.begin() + static_cast<std::ptrdiff_t>(First), std::move(Box));
        Context.ItemFlags.insert(Context.ItemFlags.begin()
                                     + static_cast<std::ptrdiff_t>(std::min(First, Context.ItemFlags.size())),
                                 TReportLayoutContext::ifStretchRule);
    }
    return H;
}

TMicrons TppCustomComponent::Layout(TReportLayoutContext&, TMicrons PrintTop, std::vector<TDrawItem>& Items)
{
    TDrawItem Item = BaseItem(dkText);
    Item.Rect = {Left, PrintTop, Width, Height};
    PropertiesToDrawCommand(Item);
    Items.push_back(std::move(Item));
    return Height;
}

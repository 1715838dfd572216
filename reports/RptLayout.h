#pragma once

#include "platform/report/ReportComponents.h"
#include "platform/report/ReportUnits.h"

#include <initializer_list>

// Small builders for the report layouts: one call per printed item, in the
// band's (or region's) coordinates. Parent is a TppBand or a TppRegion.

// The height of one line of text at a font size.
constexpr TMicrons LineHeight(double FontSize)
{
    return PointsToMicrons(FontSize * 1.25);
}

struct TItemFont {
    double Size = 12;
    bool Bold = false;
    bool Underline = false;
};

template <class C>
TppLabel& AddLabel(C& Parent, const QString& Name, const QString& Caption, TMicrons Left, TMicrons Top,
                   TMicrons Width, TItemFont Font = {}, TAlignment Alignment = taLeftJustify)
{
    TppLabel& L = Parent.template Add<TppLabel>(Name);
    L.Caption = Caption;
    L.Font.Size = Font.Size;
    L.Font.Bold = Font.Bold;
    L.Font.Underline = Font.Underline;
    L.Alignment = Alignment;
    L.SetBounds(Left, Top, Width, LineHeight(Font.Size));
    return L;
}

template <class C>
TppDBText& AddText(C& Parent, const QString& Name, TppBDEPipeline& Pipeline, const QString& Field,
                   TMicrons Left, TMicrons Top, TMicrons Width, TItemFont Font = {},
                   const QString& DisplayFormat = QString(), TAlignment Alignment = taLeftJustify,
                   bool BlankWhenZero = false)
{
    TppDBText& T = Parent.template Add<TppDBText>(Name);
    T.DataPipeline = &Pipeline;
    T.DataField = Field;
    T.DisplayFormat = DisplayFormat;
    T.BlankWhenZero = BlankWhenZero;
    T.Font.Size = Font.Size;
    T.Font.Bold = Font.Bold;
    T.Alignment = Alignment;
    T.SetBounds(Left, Top, Width, LineHeight(Font.Size));
    return T;
}

template <class C>
TppDBMemo& AddMemo(C& Parent, const QString& Name, TppBDEPipeline& Pipeline, const QString& Field,
                   TMicrons Left, TMicrons Top, TMicrons Width, TMicrons Height, TItemFont Font = {},
                   bool Stretch = true)
{
    TppDBMemo& M = Parent.template Add<TppDBMemo>(Name);
    M.DataPipeline = &Pipeline;
    M.DataField = Field;
    M.Stretch = Stretch;
    M.Font.Size = Font.Size;
    M.Font.Bold = Font.Bold;
    M.SetBounds(Left, Top, Width, Height);
    return M;
}

template <class C>
TppMemo& AddFixedMemo(C& Parent, const QString& Name, const QString& Text, TMicrons Left, TMicrons Top,
                      TMicrons Width, TMicrons Height, TItemFont Font = {})
{
    TppMemo& M = Parent.template Add<TppMemo>(Name);
    M.Text = Text;
    M.Font.Size = Font.Size;
    M.Font.Bold = Font.Bold;
    M.SetBounds(Left, Top, Width, Height);
    return M;
}

// A horizontal line (lpTop of a zero-height box) or a vertical one (lpLeft
// of a zero-width box).
template <class C>
TppLine& AddHLine(C& Parent, const QString& Name, TMicrons Left, TMicrons Top, TMicrons Width)
{
    TppLine& L = Parent.template Add<TppLine>(Name);
    L.Position = lpTop;
    L.SetBounds(Left, Top, Width, MM(0.5));
    return L;
}

template <class C>
TppLine& AddVLine(C& Parent, const QString& Name, TMicrons Left, TMicrons Top, TMicrons Height)
{
    TppLine& L = Parent.template Add<TppLine>(Name);
    L.Position = lpLeft;
    L.SetBounds(Left, Top, MM(0.5), Height);
    return L;
}

template <class C>
TppShape& AddBox(C& Parent, const QString& Name, TMicrons Left, TMicrons Top, TMicrons Width, TMicrons Height,
                 TShapeType Shape = stRectangle)
{
    TppShape& S = Parent.template Add<TppShape>(Name);
    S.Shape = Shape;
    S.SetBounds(Left, Top, Width, Height);
    return S;
}

// A check box of the sheets: ticked when the Boolean field is true, an
// empty box otherwise (style "Checkmark and Box", texts "True"/"False").
TppComponent& AddCheckBox(TppBand& Band, const QString& Name, TppBDEPipeline& Pipeline, const QString& Field,
                          TMicrons Left, TMicrons Top);
TppComponent& AddCheckBox(TppRegion& Region, const QString& Name, TppBDEPipeline& Pipeline,
                          const QString& Field, TMicrons Left, TMicrons Top);

constexpr const char* MoneyFormat = "$#,0.00;-$#,0.00";

class TppReport;

// The page header of the reserve form, the status report and the advance
// request (52.9 mm): letterhead, title, a rule, "Date" with DateField,
// "Claim #", "File #" and "Desk Code" on one line, "Insured". Returns the
// letterhead label.
TppLabel& AddClaimHeading(TppReport& Report, TppBDEPipeline& Pipeline, const QString& Title,
                          const QString& DateField);

// Captions and bold fields of one font size in boxes of one height, for the
// sheets whose lines do not stand LineHeight apart.
struct TLineStyle {
    double FontSize;
    TMicrons Height;
    TppLabel& Label(TppBand& Band, const QString& Name, const QString& Caption, TMicrons Left, TMicrons Top,
                    TMicrons Width) const;
    TppDBText& Field(TppBand& Band, const QString& Name, TppBDEPipeline& Pipeline, const QString& FieldName,
                     TMicrons Left, TMicrons Top, TMicrons Width) const;
};

// The comments block of the reserve form, the status report and the advance
// request: "Comments:" and the fixed lines beside it (a second one under the
// first), then the memo of Field, as wide as Width.
void AddComments(TppBand& Band, TppBDEPipeline& Pipeline, const QString& Field, TMicrons Top, TMicrons Width,
                 const QString& Line1, const QString& Line2 = QString());

// One captioned field a line, from Top down: the caption at Left, LabelWidth
// wide, the field at TextLeft, TextWidth wide. Each item is named after Name
// ("...Label", "...Text").
struct TCaptionedField {
    const char *Name, *Caption, *Field, *Format;
};
void AddCaptionedFields(TppBand& Band, TppBDEPipeline& Pipeline, std::initializer_list<TCaptionedField> Rows,
                        TMicrons Left, TMicrons Top, TMicrons Row, TMicrons LabelWidth, TMicrons TextLeft,
                        TMicrons TextWidth);

// The activity table of the activity sheet and the status report: its
// heading box ("Date/Time", "Activity") at Top, Height high, with the
// captions TextTop below its top edge; and the rules of its rows, as high as
// the detail band, which follow the band down and are drawn again on the
// next page when an activity runs over.
void AddActivityHeading(TppBand& Band, TMicrons Top, TMicrons Height, TMicrons TextTop, TMicrons CellRule,
                        TMicrons Width);
void AddActivityRules(TppBand& Detail, TMicrons CellRule, TMicrons Width);

// A data field standing in a box with curved corners.
template <class C>
TppDBText& AddBoxedText(C& Parent, const QString& Name, TppBDEPipeline& Pipeline, const QString& Field,
                        TMicrons Left, TMicrons Top, TMicrons Width, TItemFont Font = {},
                        const QString& DisplayFormat = QString(), TAlignment Alignment = taLeftJustify,
                        bool BlankWhenZero = false, int Lines = 1)
{
    const TMicrons H = Lines * LineHeight(Font.Size) + MM(1.2);
    AddBox(Parent, Name + QStringLiteral("Box"), Left, Top - MM(0.6), Width, H, stRoundRect);
    TppDBText& T = AddText(Parent, Name, Pipeline, Field, Left + MM(1), Top, Width - MM(2), Font,
                           DisplayFormat, Alignment, BlankWhenZero);
    T.Height = Lines * LineHeight(Font.Size);
    T.WordWrap = Lines > 1;
    return T;
}

// A line to write or sign on, at the foot of a text line.
template <class C>
TppLine& AddWriteLine(C& Parent, const QString& Name, TMicrons Left, TMicrons Top, TMicrons Width,
                      double FontSize)
{
    TppLine& L = Parent.template Add<TppLine>(Name);
    L.Position = lpBottom;
    L.SetBounds(Left, Top, Width, LineHeight(FontSize));
    return L;
}

// A dotted leader line, a little above the foot of a text line.
template <class C>
TppLine& AddLeader(C& Parent, const QString& Name, TMicrons Left, TMicrons Top, TMicrons Width,
                   double FontSize)
{
    TppLine& L = AddWriteLine(Parent, Name, Left, Top, Width, FontSize);
    L.PenStyle = psDot;
    L.Height -= MM(0.8);
    return L;
}

#include "reports/RptLayout.h"

#include "reports/ReportForm.h"
#include "reports/myChkBox.h"

namespace {

template <class C>
TppComponent& CheckBoxIn(C& Parent, const QString& Name, TppBDEPipeline& Pipeline, const QString& Field,
                         TMicrons Left, TMicrons Top)
{
    TmyDBCheckBox& B = Parent.template Add<TmyDBCheckBox>(Name);
    B.DataPipeline = &Pipeline;
    B.DataField = Field;
    B.SetStyle(csCheckInBox);
    B.SetBooleanTrue(QStringLiteral("True"));
    B.SetBooleanFalse(QStringLiteral("False"));
    B.SetBounds(Left, Top, MM(4.2), MM(4.2));
    return B;
}

}  // namespace

TppComponent& AddCheckBox(TppBand& Band, const QString& Name, TppBDEPipeline& Pipeline, const QString& Field,
                          TMicrons Left, TMicrons Top)
{
    return CheckBoxIn(Band, Name, Pipeline, Field, Left, Top);
}

TppComponent& AddCheckBox(TppRegion& Region, const QString& Name, TppBDEPipeline& Pipeline,
                          const QString& Field, TMicrons Left, TMicrons Top)
{
    return CheckBoxIn(Region, Name, Pipeline, Field, Left, Top);
}

TppLabel& AddClaimHeading(TppReport& Report, TppBDEPipeline& P, const QString& Title,
                          const QString& DateField)
{
    TppBand& H = Report.Header();
    H.Height = MM(52.9);
    const TMicrons Width = PrintableWidth(Report);
    TppLabel& Letterhead
        = AddCentredLabel(H, QStringLiteral("ppLabel1"), QLatin1String(DefaultLetterhead), 0);
    AddCentredLabel(H, QStringLiteral("TitleLabel"), Title, MM(6.5));
    AddHLine(H, QStringLiteral("HeadingRule"), 0, MM(14), Width);
    const TMicrons Row = LineHeight(12) + MM(1.5);
    TMicrons Top = MM(16);
    AddLabel(H, QStringLiteral("DateLabel"), QStringLiteral("Date"), 0, Top, MM(25));
    AddText(H, QStringLiteral("DateText"), P, DateField, MM(26), Top, MM(40), {}, QStringLiteral("mm/dd/yy"));
    Top += Row;
    AddLabel(H, QStringLiteral("ClaimNumberLabel"), QStringLiteral("Claim #"), 0, Top, MM(25));
    AddText(H, QStringLiteral("ClaimNumberText"), P, QStringLiteral("ClaimNumber"), MM(26), Top, MM(80));
    Top += Row;
    AddLabel(H, QStringLiteral("FileNumberLabel"), QStringLiteral("File #"), 0, Top, MM(25));
    AddText(H, QStringLiteral("FileNumberText"), P, QStringLiteral("FileNumber"), MM(26), Top, MM(60));
    AddLabel(H, QStringLiteral("DeskCodeLabel"), QStringLiteral("Desk Code"), MM(95), Top, MM(25));
    AddText(H, QStringLiteral("DeskCodeText"), P, QStringLiteral("DeskCode"), MM(121), Top, MM(60));
    Top += Row;
    AddLabel(H, QStringLiteral("InsuredLabel"), QStringLiteral("Insured"), 0, Top, MM(25));
    AddText(H, QStringLiteral("InsuredText"), P, QStringLiteral("Insured"), MM(26), Top, MM(160));
    return Letterhead;
}

TppLabel& TLineStyle::Label(TppBand& Band, const QString& Name, const QString& Caption, TMicrons Left,
                            TMicrons Top, TMicrons Width) const
{
    TppLabel& L = AddLabel(Band, Name, Caption, Left, Top, Width, {FontSize});
    L.Height = Height;
    return L;
}

TppDBText& TLineStyle::Field(TppBand& Band, const QString& Name, TppBDEPipeline& Pipeline,
                             const QString& FieldName, TMicrons Left, TMicrons Top, TMicrons Width) const
{
    TppDBText& T = AddText(Band, Name, Pipeline, FieldName, Left, Top, Width, {FontSize, true});
    T.Height = Height;
    return T;
}

void AddComments(TppBand& Band, TppBDEPipeline& Pipeline, const QString& Field, TMicrons Top, TMicrons Width,
                 const QString& Line1, const QString& Line2)
{
    // The fixed lines stand at the tab stops after "Comments:".
    const TItemFont Bold10{10, true};
    AddLabel(Band, QStringLiteral("CommentsLabel"), QStringLiteral("Comments:"), 0, Top, MM(20), Bold10);
    AddLabel(Band, QStringLiteral("CommentsLine1"), Line1, MM(21), Top, MM(169.5), Bold10);
    int Lines = 1;
    if (!Line2.isEmpty()) {
        AddLabel(Band, QStringLiteral("CommentsLine2"), Line2, MM(42), Top + LineHeight(10), MM(148.5),
                 Bold10);
        ++Lines;
    }
    AddMemo(Band, Field + QStringLiteral("Memo"), Pipeline, Field, 0, Top + MM(1) + Lines * LineHeight(10),
            Width, MM(10));
}

void AddCaptionedFields(TppBand& Band, TppBDEPipeline& Pipeline, std::initializer_list<TCaptionedField> Rows,
                        TMicrons Left, TMicrons Top, TMicrons Row, TMicrons LabelWidth, TMicrons TextLeft,
                        TMicrons TextWidth)
{
    TMicrons Y = Top;
    for (const TCaptionedField& R : Rows) {
        const QString Name = QLatin1String(R.Name);
        AddLabel(Band, Name + QStringLiteral("Label"), QLatin1String(R.Caption), Left, Y, LabelWidth);
        AddText(Band, Name + QStringLiteral("Text"), Pipeline, QLatin1String(R.Field), TextLeft, Y, TextWidth,
                {}, QLatin1String(R.Format));
        Y += Row;
    }
}

void AddActivityHeading(TppBand& Band, TMicrons Top, TMicrons Height, TMicrons TextTop, TMicrons CellRule,
                        TMicrons Width)
{
    AddBox(Band, QStringLiteral("HeadingBox"), 0, Top, Width, Height);
    AddVLine(Band, QStringLiteral("HeadingRule"), CellRule, Top, Height);
    AddLabel(Band, QStringLiteral("DateTimeHeading"), QStringLiteral("Date/Time"), MM(1.5), Top + TextTop,
             MM(42));
    AddLabel(Band, QStringLiteral("ActivityHeading"), QStringLiteral("Activity"), CellRule + MM(1.5),
             Top + TextTop, MM(140));
}

void AddActivityRules(TppBand& Detail, TMicrons CellRule, TMicrons Width)
{
    const TMicrons Height = Detail.Height;
    for (auto [Name, Left] : {std::pair{"LeftRule", TMicrons(0)}, std::pair{"CellRule", CellRule},
                              std::pair{"RightRule", Width}}) {
        TppLine& L = AddVLine(Detail, QLatin1String(Name), Left, 0, Height);
        L.StretchWithParent = true;
        L.ReprintOnOverFlow = true;
    }
    TppLine& Bottom = Detail.Add<TppLine>(QStringLiteral("BottomRule"));
    Bottom.Position = lpBottom;
    Bottom.SetBounds(0, 0, Width, Height);
    Bottom.StretchWithParent = true;
    Bottom.ReprintOnOverFlow = true;
}

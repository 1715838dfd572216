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

#include "reports/PhotoRpt.h"

#include "reports/PhotoPicture.h"
#include "reports/RptLayout.h"

#include "platform/jpeg/JPEGDecoder.h"
#include "platform/jpeg/JPEGError.h"

namespace {

constexpr double FontSize = 10;

constexpr TLineStyle Lines{FontSize, MM(4.8)};

}  // namespace

QString UnreadablePhotoText(int PhotoOrder)
{
    return QString("Photo %1 cannot be read.").arg(PhotoOrder);
}

TPhotoReportForm::TPhotoReportForm(QWidget* Owner)
    : TReportForm(Owner),
      Photos("Photo", "Order", Claim.ClaimDataSource, Claim.ClaimPipeline, "PhotoPipeline")
{
    Claim.DeclareFields(
        {"ClaimId", "ClaimNumber", "FileNumber", "AdjusterCode", "Adjuster", "LastName", "FirstName"});
    ClaimTable.FieldByName("ClaimId").SetRequired(true);
    ClaimTable.OnCalcFields = [this](TDataSet& D) { ClaimTableCalcFields(D); };
    Photos.DeclareFields(
        {"ClaimId", "PhotoId", "PhotoOrder", "Photo", "PhotoTakenBy", "PhotoDateTime", "PhotoDescription"});
    PrepareReport(PhotoReport);
    BuildLayout();
}

TPhotoReportForm::~TPhotoReportForm() = default;

void TPhotoReportForm::FormCreate()
{
    ppLabel1->Caption = ReportLetterhead();
}

void TPhotoReportForm::ClaimTableCalcFields(TDataSet& DataSet)
{
    CalcInsured(DataSet);
}

void TPhotoReportForm::ppImage1Print()
{
    ppImage1->ClearPicture();
    ppImage1->AlternateText.clear();
    TField& Photo = PhotoTable.FieldByName("Photo");
    if (PhotoTable.IsEmpty() || Photo.IsNull())
        return;
    // Only the header is read here; the picture is decoded, at the size the
    // box needs, when the page is painted. A photo that cannot be read
    // leaves its box empty with its number, and the sheet goes on.
    ppImage1->AlternateText = UnreadablePhotoText(PhotoTable.FieldByName("PhotoOrder").AsInteger());
    try {
        const TJPEGHeader Header = ReadJPEGHeader(Photo.AsBytes());
        CheckJPEGSize(Header);
        ppImage1->SetPicture(std::make_shared<TPhotoPicture>(
            PhotoTable.DatabaseName(), PhotoTable.FieldByName("ClaimId").AsInteger(),
            PhotoTable.FieldByName("PhotoId").AsInteger(), Header.Size()));
    } catch (const EJPEGError&) {
        ppImage1->ClearPicture();
    }
}

void TPhotoReportForm::BuildLayout()
{
    TppReport& R = PhotoReport;
    R.DataPipeline = &ClaimPipeline;
    R.PrinterSetup.SetMargins(MM(6.35));
    const TMicrons Width = PrintableWidth(R);

    TppBand& Header = R.Header();
    Header.Height = MM(39.2);
    ppLabel1 = &AddCentredLabel(Header, "ppLabel1", DefaultLetterhead, MM(1), 12);
    AddCentredLabel(Header, "TitleLabel", "Photograph Mounting Form", MM(7.5), 12);
    Lines.Label(Header, "FileNumberLabel", "File #", 0, MM(17), MM(20));
    Lines.Field(Header, "FileNumberText", ClaimPipeline, "FileNumber", MM(22), MM(17), MM(80));
    Lines.Label(Header, "ClaimNumberLabel", "Claim #", 0, MM(23), MM(20));
    Lines.Field(Header, "ClaimNumberText", ClaimPipeline, "ClaimNumber", MM(22), MM(23), MM(80));
    Lines.Label(Header, "InsuredLabel", "Insured", 0, MM(29), MM(20));
    Lines.Field(Header, "InsuredText", ClaimPipeline, "Insured", MM(22), MM(29), MM(150));

    TppBand& Detail = R.Detail();
    Detail.Height = MM(102.1);
    Detail.DataPipeline = &PhotoPipeline;
    auto& Rule = Detail.Add<TppLine>("DetailRule");
    Rule.Position = lpTop;
    Rule.SetBounds(0, 0, Width, MM(1));
    ppImage1 = &Detail.Add<TppImage>("ppImage1");
    ppImage1->SetBounds(0, MM(2), MM(125.7), MM(88.1));
    ppImage1->Stretch = true;
    ppImage1->MaintainAspectRatio = true;
    ppImage1->Center = false;
    ppImage1->Font.Size = FontSize;
    ppImage1->OnPrint = [this] { ppImage1Print(); };
    const TMicrons Right = MM(128);
    Lines.Label(Detail, "TakenByLabel", "Taken By", Right, MM(3), MM(20));
    Lines.Field(Detail, "PhotoTakenByText", PhotoPipeline, "PhotoTakenBy", Right + MM(21), MM(3),
                Width - Right - MM(21));
    Lines.Label(Detail, "DateTimeLabel", "Date/Time", Right, MM(9), MM(20));
    Lines.Field(Detail, "PhotoDateTimeText", PhotoPipeline, "PhotoDateTime", Right + MM(21), MM(9),
                Width - Right - MM(21));
    Lines.Label(Detail, "DescriptionLabel", "Description", Right, MM(15), MM(40));
    auto& Memo = Detail.Add<TppDBMemo>("PhotoDescriptionMemo");
    Memo.DataPipeline = &PhotoPipeline;
    Memo.DataField = "PhotoDescription";
    Memo.CharWrap = true;
    Memo.Stretch = false;
    Memo.Font.Size = FontSize;
    Memo.Font.Bold = true;
    Memo.SetBounds(Right, MM(21), MM(67.7), MM(69.6));

    TppBand& Footer = R.Footer();
    Footer.Height = MM(18.0);
    auto& FooterRule = Footer.Add<TppLine>("FooterRule");
    FooterRule.Position = lpTop;
    FooterRule.SetBounds(0, MM(3), Width, MM(1));
    auto& Page = Footer.Add<TppSystemVariable>("PageNoVar");
    Page.VarType = vtPageNo;
    Page.Alignment = taCenter;
    Page.Font.Size = FontSize;
    Page.SetBounds(0, MM(6), Width, MM(4.8));
}

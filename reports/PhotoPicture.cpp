#include "reports/PhotoPicture.h"

#include "platform/db/DBQuery.h"
#include "platform/jpeg/JPEGDecoder.h"
#include "platform/jpeg/JPEGError.h"

#include <exception>

TPhotoPicture::TPhotoPicture(QString DatabaseName, int ClaimId, int PhotoId, QSize Size)
    : FDatabaseName(std::move(DatabaseName)), FClaimId(ClaimId), FPhotoId(PhotoId), FSize(Size)
{ }

QImage TPhotoPicture::Render(QSize Wanted) const
{
    try {
        TQuery Query;
        Query.SetDatabaseName(FDatabaseName);
        Query.SetSQL("SELECT Photo FROM Photo WHERE ClaimId = :ClaimId AND PhotoId = :PhotoId");
        Query.ParamByName("ClaimId").SetAsInteger(FClaimId);
        Query.ParamByName("PhotoId").SetAsInteger(FPhotoId);
        Query.Open();
        if (Query.IsEmpty())
            return {};
        const QByteArray Bytes = Query.Fields(0).AsBytes();
        Query.Close();
        const TJPEGHeader Header = ReadJPEGHeader(Bytes);
        CheckJPEGSize(Header);
        return DecodeJPEG(Bytes, ChooseJPEGScale(Header.Size(), Wanted)).Image;
    } catch (const std::exception&) {
        // Painting goes on: the box shows its text instead.
        return {};
    }
}

#pragma once

#include "platform/report/PictureSource.h"

#include <QString>

// A claim photo on a recorded page. It keeps only where the photo lies
// and its size: the bytes are read again from the photo table and decoded
// at the smallest scale that covers the size drawn, only when a page is
// painted, so a sheet of many photos never holds them all. A photo that
// cannot be read or decoded gives no picture.
class TPhotoPicture : public TPictureSource {
public:
    TPhotoPicture(QString DatabaseName, int ClaimId, int PhotoId, QSize Size);
    QSize Size() const override { return FSize; }
    QImage Render(QSize Wanted) const override;

private:
    QString FDatabaseName;
    int FClaimId;
    int FPhotoId;
    QSize FSize;
};

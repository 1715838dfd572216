#include "platform/report/ReportCapture.h"

namespace {
TReportCapture* CurrentCapture = nullptr;
}

TReportCapture::TReportCapture() : FPrevious(CurrentCapture)
{
    CurrentCapture = this;
}

TReportCapture::~TReportCapture()
{
    CurrentCapture = FPrevious;
}

TReportCapture* TReportCapture::Active()
{
    return CurrentCapture;
}

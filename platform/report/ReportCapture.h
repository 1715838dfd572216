#pragma once

#include "platform/report/ReportDocument.h"

#include <functional>
#include <vector>

// The test hook: while a capture lives, TppReport::Print hands its pages to
// it in place of the preview, the printer or the PDF file.
class TReportCapture {
public:
    TReportCapture();
    ~TReportCapture();
    TReportCapture(const TReportCapture&) = delete;
    TReportCapture& operator=(const TReportCapture&) = delete;

    std::vector<TReportDocument> Documents;
    // Run for each document after it is stored (to write a PDF, say).
    std::function<void(const TReportDocument&)> OnDocument;
    const TReportDocument& Last() const { return Documents.back(); }

    static TReportCapture* Active();

private:
    TReportCapture* FPrevious;
};

#pragma once

#include "platform/report/Report.h"
#include "platform/sys/FormatSettings.h"

// Runs a report's layout over its pipelines and records its pages.
class TReportEngine {
public:
    explicit TReportEngine(TppReport& Report, const TFormatSettings& Settings = FormatSettings);
    // Two passes: the first counts the pages, the second records them. The
    // pipelines are opened before and closed after, also on an error.
    TReportDocument Generate();

private:
    TppReport& FReport;
    const TFormatSettings& FSettings;
};

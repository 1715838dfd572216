#include "platform/report/ReportPainter.h"

#include <QPainter>
#include <QPrinter>

void PaintReportPage(QPainter&, const TReportPage&, double)
{ }

void PrintReportDocument(const TReportDocument&, QPrinter&)
{ }

void WriteReportPDF(const TReportDocument&, const QString&, int)
{ }

#pragma once

#include "platform/report/ReportDocument.h"

#include <QString>

class QPainter;
class QPrinter;

// Paints one recorded page with its paper's top left corner at the
// painter's origin, PixelsPerMicron device pixels for each micrometre.
// Text lines are drawn as recorded, never wrapped again.
void PaintReportPage(QPainter& Painter, const TReportPage& Page, double PixelsPerMicron);

// Pages FromPage..ToPage (1-based, 0 and 0 for all) of the document, each
// printed Copies times, collated or not, full page on the printer as it is
// set up (the caller sets printer, range and copies from the print dialog).
void PrintReportDocument(const TReportDocument& Document, QPrinter& Printer);

// Writes the document as a PDF file, fonts embedded, pictures at
// PictureDPI at most. Raises EReportError when the file cannot be written;
// a half-written file does not stay.
void WriteReportPDF(const TReportDocument& Document, const QString& FileName, int PictureDPI = 200);

#pragma once

#include <QString>

// Text without blanks (the space character only) at both ends, at its
// start, at its end: the fixed-width fields of listings and records are
// padded with blanks, and tabs there are part of the text.
QString TrimBlanks(const QString& Text);
QString TrimLeadingBlanks(const QString& Text);
QString TrimTrailingBlanks(const QString& Text);

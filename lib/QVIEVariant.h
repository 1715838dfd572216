#pragma once

#include <QString>
#include <QVariant>

// Variant values as the import/export file writes them, converted in the
// manner of the class library's variants: true is -1, a fraction rounds to
// the even neighbour, a date is an OLE Automation date. Null and values that
// do not convert raise "Could not convert variant of type (...) into type
// (...)".
QString VariantToText(const QVariant& Value);
qint32 VariantToInt32(const QVariant& Value);
double VariantToDouble(const QVariant& Value);

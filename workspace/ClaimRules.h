#pragma once

#include <QVariant>

class TField;

// How the claim window compares a value with the one it remembered: an
// empty value, a text (letter case counts) or a number (dates, money).
QVariant ClaimTrackedValue(const TField& Field);
bool ClaimTrackedValueDiffers(const QVariant& Now, const QVariant& Before);

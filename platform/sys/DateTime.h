#pragma once

// The class library's date-and-time: days since 1899-12-30 in local time,
// the time of day as the fraction.
using TDateTime = double;

#pragma once

#include <QString>

class TField;

// One column of a data grid: the field it shows, its title (the field's
// display label when empty), its width in characters (0: the field's
// display width) and whether it is shown.
struct TColumn {
    QString FieldName;
    QString Title;
    int Width = 0;
    bool Visible = true;
    TField* Field = nullptr;  // resolved by the grid while its data set is open
};

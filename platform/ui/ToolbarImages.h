#pragma once

class QObject;
class TImageList;

// The pictures of the program's tool bars, by the index the forms use.
enum TToolbarImage {
    tiNew = 0,
    tiEdit = 1,
    tiDelete = 2,
    tiMoveUp = 3,
    tiMoveDown = 4,
    tiExport = 5,
    tiPrint = 6,
    tiOpen = 7,
    tiFind = 8,
    tiFindAgain = 9,
    tiAlarm = 10,  // the alarm at rest
    tiAlarmFlash = 11,  // its second frame
    tiZoom = 12,
    tiCount = 13
};

// The 13 pictures of 16 x 16 pixels, drawn in code.
TImageList* CreateToolbarImageList(QObject* Owner);

#pragma once

#include <QIcon>
#include <QPixmap>

// The program's icon, drawn in code: a ledger page under a storm cloud.
QPixmap ProgramIconPixmap(int Size);
QIcon ProgramIcon();

#include "data/AppData.h"

#include "lib/QVAppReg.h"
#include "lib/QVTUtil.h"

void TAppDataModule::RepairDatabases()
{
    RebuildDatabase(*SharedDatabase);
    RebuildDatabase(*LocalDatabase);
}

QString TAppDataModule::GetReportHeader()
{
    QString Result = "Quillmere Field Services";
    if (!AppRegistry->OpenAppKey(QString(), false, true))
        return Result;
    TRegKeyCloser Closer(*AppRegistry);
    if (AppRegistry->ValueExists("Header"))
        Result = AppRegistry->ReadString("Header");
    return Result;
}

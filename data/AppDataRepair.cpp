#include "data/AppData.h"

#include "lib/QVAppReg.h"

#if __has_include("lib/QVTUtil.h")
#include "lib/QVTUtil.h"
#define SL_HAVE_QVTUTIL 1
#endif

void TAppDataModule::RepairDatabases()
{
#ifdef SL_HAVE_QVTUTIL
  RebuildDatabase(*SharedDatabase);
  RebuildDatabase(*LocalDatabase);
#else
  throw EAppDataError("RepairDatabases: the table repair is not available in this build");
#endif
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

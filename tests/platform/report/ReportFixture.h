#pragma once

#include "platform/db/DBDatabase.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"
#include "platform/report/Report.h"
#include "platform/sys/FormatSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A database "Local" with a master table "Master" (Id, Name, Notes memo)
// and a detail table "Line" (MasterId, LineId, Day date-time, Amount
// currency, Text memo, Flag), and a report over them whose pipelines are
// ready: MasterPipeline on Master, LinePipeline on Line following it.
class TReportTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void AddMaster(int Id, const QString& Name, const QString& Notes = QString());
    void AddLine(int MasterId, int LineId, const QString& Text, double Amount = 0, double Day = 0);

    QTemporaryDir Dir;
    std::unique_ptr<TDatabase> Local;
    std::unique_ptr<TTable> Master;
    std::unique_ptr<TDataSource> MasterSource;
    std::unique_ptr<TppBDEPipeline> MasterPipeline;
    std::unique_ptr<TTable> Line;
    std::unique_ptr<TDataSource> LineSource;
    std::unique_ptr<TppBDEPipeline> LinePipeline;
    TppReport Report;
    std::unique_ptr<TFormatSettingsOverride> Settings;
};

// The body height left on a page of the report: paper less margins, header and footer.
TMicrons BodyHeight(const TppReport& Report);

QT_BEGIN_NAMESPACE
void PrintTo(const QString& S, std::ostream* Os);
void PrintTo(const QStringList& L, std::ostream* Os);
QT_END_NAMESPACE

#pragma once

#include "data/AppData.h"
#include "platform/sys/FormatSettings.h"
#include "platform/report/ReportDocument.h"
#include "tests/fixtures/ProgramFolders.h"

#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

// A data module started beside a temporary executable folder with a
// registry of its own, US regional settings, and helpers that put a
// working copy into "Local".
class TReportsTest : public ::testing::Test, protected TProgramFolders {
protected:
    void SetUp() override;
    void TearDown() override;

    // A claim row in Local; Values override the defaults (ClaimId and the names).
    void AddClaim(int ClaimId, const QVariantMap& Values = {});
    void AddPhoto(int ClaimId, int PhotoId, int Order, const QByteArray& Jpeg, const QString& TakenBy,
                  double DateTime = 0, const QString& Description = QString());
    void SetRegistryHeader(const QString& Text);

    std::unique_ptr<TFormatSettingsOverride> Settings;
};

// A real JPEG file's bytes, of one colour with a band of another.
QByteArray TestJPEG(int Width, int Height, QColor Colour = QColor(40, 120, 200));

// Runs a program and gives its standard output.
QString RunTool(const QString& Program, const QStringList& Args);

QT_BEGIN_NAMESPACE
void PrintTo(const QString& S, std::ostream* Os);
void PrintTo(const QStringList& L, std::ostream* Os);
QT_END_NAMESPACE

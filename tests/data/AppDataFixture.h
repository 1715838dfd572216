#pragma once

#include "data/AppData.h"
#include "platform/db/DBQuery.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"
#include "tests/fixtures/ProgramFolders.h"

#include <gtest/gtest.h>

// A data module started beside a temporary "executable folder", with a
// registry folder of its own; start-up errors are collected, not printed.
class TAppDataTest : public ::testing::Test, protected TProgramFolders {
protected:
    void SetUp() override;
    void TearDown() override;

    TAppDataModule& Start();
    void Stop();

    QString DbFile(const QString& DatabaseName) const { return Base() + DatabaseName + "/tables.sqlite"; }

    int Count(const QString& DatabaseName, const QString& TableName, const QString& Where = QString());
    QStringList Columns(const QString& DatabaseName, const QString& TableName);
    void Exec(const QString& DatabaseName, const QString& SQL);
    // One value of a query on a database.
    QVariant Value(const QString& DatabaseName, const QString& SQL);

    // A claim with some rows in every claim table; Marker goes into a text
    // field of every row, so a reader can tell two versions apart.
    void AddClaim(const QString& DatabaseName, int ClaimId, const QString& Marker, int Contacts = 2,
                  int Activities = 3, int Photos = 1, int PhotoBytes = 64);
    void AppendRow(const QString& DatabaseName, const QString& TableName, const QVariantMap& Values);

    QStringList Errors;
};

// Raw SQL on a database file outside the program's session.
QStringList RawQuery(const QString& FileName, const QString& SQL);
void RawExec(const QString& FileName, const QString& SQL);

#pragma once

#include "platform/db/DBDatabase.h"
#include "platform/db/DBError.h"
#include "platform/db/DBQuery.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Two databases "Local" and "Shared" in folders of a fresh temporary
// directory; the session is reset after each test.
class TDBTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates a table from field and index definitions.
    void MakeTable(const QString& DatabaseName, const QString& TableName,
                   const std::function<void(TFieldDefs&, TIndexDefs&)>& Define);
    // The "Item" table: ClaimId, ItemId (primary key), Name, Amount, Stamp,
    // Flag, Notes; secondary index "ByName" on Name.
    void MakeItems(const QString& DatabaseName);
    void AddItem(const QString& DatabaseName, int ClaimId, int ItemId, const QString& Name,
                 double Amount = 0);
    std::unique_ptr<TTable> OpenTable(const QString& DatabaseName, const QString& TableName,
                                      const QString& IndexName = QString());
    int Count(const QString& DatabaseName, const QString& TableName);
    // The values of one field over the rows of an open data set, from the first.
    QStringList Column(TDataSet& DataSet, const QString& FieldName);

    QTemporaryDir Dir;
    std::unique_ptr<TDatabase> Local;
    std::unique_ptr<TDatabase> Shared;
};

// The "Item" table made in both databases, for the transaction tests.
class TDBItemsTest : public TDBTest {
protected:
    void SetUp() override
    {
        TDBTest::SetUp();
        MakeItems("Local");
        MakeItems("Shared");
    }
    TDatabase& Db(const QString& Name) { return Name == "Local" ? *Local : *Shared; }
};

// The last engine error code of a call; 0 when it succeeds, -1 for another error.
int EngineCode(const std::function<void()>& Call);

QT_BEGIN_NAMESPACE
void PrintTo(const QString& S, std::ostream* Os);
void PrintTo(const QStringList& L, std::ostream* Os);
void PrintTo(const QVariant& V, std::ostream* Os);
QT_END_NAMESPACE

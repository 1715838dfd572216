#pragma once

#include "platform/db/DBDatabase.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"

#include <QTemporaryDir>
#include <QLayout>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// A table that counts the records it reads from the database.
class TCountingTable : public TTable {
public:
    long long Loads = 0;

protected:
    void InternalLoad(int Pos, TRecord& Buffer) override
    {
        ++Loads;
        TTable::InternalLoad(Pos, Buffer);
    }
};

// A database "Local" in a fresh temporary folder, a shown and active
// form for the controls, and helpers to type into them.
class TDBUiTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void MakeTable(const QString& TableName, const std::function<void(TFieldDefs&, TIndexDefs&)>& Define);
    // "Claim": ClaimId (key), Code String 5, Name String 10, Flag Boolean,
    // Cause Integer, TypeId Integer, Notes Memo, Stamp DateTime.
    void MakeClaims();
    // "Big": Id (key), Name String 20; Id 1 .. Rows, Name "Name <Id>".
    void MakeBig(int Rows);
    std::unique_ptr<TCountingTable> OpenTable(const QString& TableName);

    // Shows the form and gives the widget the focus.
    void Focus(QWidget& W);
    static void Key(QWidget& W, int Key, Qt::KeyboardModifiers Mods = Qt::NoModifier,
                    const QString& Text = {});
    static void Type(QWidget& W, const QString& Text);

    QTemporaryDir Dir;
    std::unique_ptr<TDatabase> Local;
    std::unique_ptr<QWidget> Form;
};

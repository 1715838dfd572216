#include "DBFixture.h"

#include <QDir>

void TDBTest::SetUp()
{
    ASSERT_TRUE(Dir.isValid());
    QDir Root(Dir.path());
    ASSERT_TRUE(Root.mkdir("Local"));
    ASSERT_TRUE(Root.mkdir("Shared"));
    Local = std::make_unique<TDatabase>("Local");
    Local->SetParamValue("PATH", Root.filePath("Local"));
    Shared = std::make_unique<TDatabase>("Shared");
    Shared->SetParamValue("PATH", Root.filePath("Shared"));
}

void TDBTest::TearDown()
{
    Local.reset();
    Shared.reset();
    Session.Reset();
}

void TDBTest::MakeTable(const QString& DatabaseName, const QString& TableName,
                        const std::function<void(TFieldDefs&, TIndexDefs&)>& Define)
{
    TTable T;
    T.SetDatabaseName(DatabaseName);
    T.SetTableName(TableName);
    Define(T.FieldDefs(), T.IndexDefs());
    T.CreateTable();
}

void TDBTest::MakeItems(const QString& DatabaseName)
{
    MakeTable(DatabaseName, "Item", [](TFieldDefs& F, TIndexDefs& I) {
        F.Add("ClaimId", ftInteger, 0, true);
        F.Add("ItemId", ftInteger, 0, true);
        F.Add("Name", ftString, 10);
        F.Add("Amount", ftCurrency);
        F.Add("Stamp", ftDateTime);
        F.Add("Flag", ftBoolean);
        F.Add("Notes", ftMemo, 240);
        I.Add("", "ClaimId;ItemId", ixPrimary | ixUnique);
        I.Add("ByName", "Name", 0);
    });
}

void TDBTest::AddItem(const QString& DatabaseName, int ClaimId, int ItemId, const QString& Name,
                      double Amount)
{
    TTable T;
    T.SetDatabaseName(DatabaseName);
    T.SetTableName("Item");
    T.Open();
    T.Append();
    T.FieldByName("ClaimId").SetAsInteger(ClaimId);
    T.FieldByName("ItemId").SetAsInteger(ItemId);
    T.FieldByName("Name").SetAsString(Name);
    T.FieldByName("Amount").SetAsCurrency(Amount);
    T.Post();
}

std::unique_ptr<TTable> TDBTest::OpenTable(const QString& DatabaseName, const QString& TableName,
                                           const QString& IndexName)
{
    auto T = std::make_unique<TTable>();
    T->SetDatabaseName(DatabaseName);
    T->SetTableName(TableName);
    T->SetIndexName(IndexName);
    T->Open();
    return T;
}

int TDBTest::Count(const QString& DatabaseName, const QString& TableName)
{
    TQuery Q;
    Q.SetSQL("SELECT COUNT(*) AS N FROM \":" + DatabaseName + ":" + TableName + "\"");
    Q.Open();
    return Q.FieldByName("N").AsInteger();
}

QStringList TDBTest::Column(TDataSet& DataSet, const QString& FieldName)
{
    QStringList Out;
    DataSet.First();
    while (!DataSet.Eof()) {
        Out << DataSet.FieldByName(FieldName).AsString();
        DataSet.Next();
    }
    return Out;
}

int EngineCode(const std::function<void()>& Call)
{
    try {
        Call();
    } catch (const EDBEngineError& E) {
        return E.LastErrorCode();
    } catch (...) {
        return -1;
    }
    return 0;
}

#include "DBFixture.h"

#include <random>
#include <set>

// Records by position and positions by bookmark, without moving the cursor.
class RecordPositionTest : public TDBTest
{
protected:
  void SetUp() override
  {
    TDBTest::SetUp();
    MakeItems("Local");
  }
  // The bookmarks in order of a cursor opened afresh on the same rows.
  std::vector<TBookmark> FreshOrder(const QString& IndexName, bool Ranged)
  {
    auto Fresh = OpenTable("Local", "Item", IndexName);
    if (Ranged)
      Fresh->SetRange({"b"}, {"m"});
    std::vector<TBookmark> Out;
    for (int R = 1; R <= Fresh->RecordCount(); ++R)
      Out.push_back(Fresh->BookmarkAt(R));
    return Out;
  }
  // Every bookmark ever seen is found where a fresh cursor has it, or not at all.
  void ExpectPositionsMatch(TTable& T, const std::vector<TBookmark>& Order, const std::set<qint64>& Seen,
                            const std::string& Step)
  {
    ASSERT_EQ(T.RecordCount(), static_cast<int>(Order.size())) << Step;
    for (int R = 1; R <= T.RecordCount(); ++R)
      ASSERT_EQ(T.BookmarkAt(R), Order[static_cast<size_t>(R - 1)]) << Step << " record " << R;
    std::map<qint64, int> Expected;
    for (size_t I = 0; I < Order.size(); ++I)
      Expected[Order[I].Key] = static_cast<int>(I) + 1;
    for (const qint64 Key : Seen) {
      const auto It = Expected.find(Key);
      ASSERT_EQ(T.RecNoOf({Key}), It == Expected.end() ? 0 : It->second) << Step << " key " << Key;
    }
  }
};

TEST_F(RecordPositionTest, BookmarkAtAndRecNoOfOutOfRangeAndGone)
{
  for (int I = 1; I <= 3; ++I)
    AddItem("Local", 1, I, "n" + QString::number(I));
  auto T = OpenTable("Local", "Item");
  const TBookmark Second = T->BookmarkAt(2);
  struct TCase
  {
    int RecNo;
    bool Valid;
  };
  for (const TCase C : {TCase{-1, false}, TCase{0, false}, TCase{1, true}, TCase{3, true}, TCase{4, false}})
    EXPECT_EQ(T->BookmarkAt(C.RecNo).IsValid(), C.Valid) << C.RecNo;
  EXPECT_EQ(T->RecNoOf(Second), 2);
  EXPECT_EQ(T->RecNoOf(TBookmark{}), 0);
  EXPECT_EQ(T->RecNoOf(TBookmark{987654}), 0);
  EXPECT_EQ(T->RecNo(), 1);  // none of it moved the cursor
  T->GotoBookmark(Second);
  T->Delete();
  EXPECT_EQ(T->RecNoOf(Second), 0);
  T->Close();
  EXPECT_FALSE(T->BookmarkAt(1).IsValid());
  EXPECT_EQ(T->RecNoOf(Second), 0);
}

TEST_F(RecordPositionTest, ReadRecordLeavesAnEditOrInsertAsItIs)
{
  AddItem("Local", 1, 1, "fig", 2);
  AddItem("Local", 1, 2, "pear", 3);
  auto T = OpenTable("Local", "Item");
  T->Edit();
  T->FieldByName("Name").SetAsString("typed");
  QString Read, ReadOld;
  T->ReadRecord(2, [&] {
    Read = T->FieldByName("Name").AsString();
    ReadOld = T->FieldByName("Name").OldValue().toString();
  });
  EXPECT_EQ(Read, "pear");
  EXPECT_EQ(ReadOld, "pear");  // not the old value of the record being edited
  EXPECT_EQ(T->State(), dsEdit);
  EXPECT_TRUE(T->Modified());
  EXPECT_EQ(T->FieldByName("Name").AsString(), "typed");
  EXPECT_EQ(T->FieldByName("Name").OldValue().toString(), "fig");
  T->Cancel();

  T->Append();
  T->FieldByName("Name").SetAsString("new");
  T->ReadRecord(1, [&] {
    Read = T->FieldByName("Name").AsString();
    ReadOld = T->FieldByName("Name").OldValue().toString();
  });
  EXPECT_EQ(Read, "fig");
  EXPECT_EQ(ReadOld, "fig");
  EXPECT_EQ(T->State(), dsInsert);
  EXPECT_EQ(T->FieldByName("Name").AsString(), "new");
  EXPECT_EQ(T->RecordCount(), 2);
  T->Cancel();
}

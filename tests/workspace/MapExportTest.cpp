#include "WorkspaceFixture.h"

#include "data/AppData.h"
#include "lib/QVAppReg.h"
#include "platform/db/DBFormat.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Action.h"
#include "platform/ui/DBGrid.h"
#include "workspace/MapExport.h"
#include "workspace/Organize.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

class MapExportTest : public TOrganizerTest {
protected:
    void SetUp() override
    {
        TOrganizerTest::SetUp();
        Out = Base() + "ClaimAddresses.txt";
    }
    // Runs the command with the dialog answered: the mode, the day (none:
    // as offered), the file.
    void Run(TOrganizerForm& O, bool Appointments, std::optional<QDate> Day = {},
             std::optional<QString> File = {})
    {
        const QString Name = File.value_or(Out);
        WhenModalShown([=](QWidget* W) {
            auto* F = qobject_cast<TMapExportForm*>(W);
            if (!F) {
                ADD_FAILURE() << "not the map export dialog";
                W->close();
                return;
            }
            (Appointments ? F->AppointmentsRadioButton : F->SelectedRadioButton)->setChecked(true);
            if (Day)
                F->DateTimePicker->setDate(*Day);
            F->FilenameEdit->setText(Name);
            F->OKBtn->click();
        });
        O.MapExportAction->trigger();
    }

    static QVariantMap Address(const char* First, const char* Last, const char* Street, const char* City,
                               const char* State, const char* Zip)
    {
        return {{"FirstName", QString::fromUtf8(First)},     {"LastName", QString::fromUtf8(Last)},
                {"LossAddress1", QString::fromUtf8(Street)}, {"LossCity", QString::fromUtf8(City)},
                {"LossState", QString::fromUtf8(State)},     {"LossPostalCode", QString::fromUtf8(Zip)}};
    }

    static QVariantMap With(QVariantMap Values, const char* Field, const QVariant& Value)
    {
        Values[Field] = Value;
        return Values;
    }

    QString Out;
};

}  // namespace

TEST_F(MapExportTest, TheFileOfBothModesByteForByte)
{
    const double Noon = DayValue(Today, 12);
    AddClaim(1,
             With(Address("Ann", "Lee", "12 Oak St", "Mobile", "AL", "36602"), "DateTimeAppointment", Noon));
    // Commas go, the rest of the text as it is; line breaks become blanks.
    AddClaim(2,
             With(Address("Bo, Jr.", "Day,", "5, Elm  Rd\r\nApt 2", "Gulf Shores", "AL", "36542"),
                  "DateTimeAppointment", DayValue(Today, 23) + 59.0 / 1440));
    // Blank fields are empty text; Windows-1252 for the é.
    AddClaim(3, With({{"LastName", QString::fromUtf8("Bélanger")}}, "DateTimeAppointment", Noon));
    AddClaim(4,
             With(Address("Cy", "Nye", "1 Bay", "Daphne", "AL", "36526"), "DateTimeAppointment",
                  DayValue(Today.addDays(1), 0)));
    AddClaim(5, Address("Di", "Orr", "2 Bay", "Daphne", "AL", "36526"));
    TOrganizerForm& O = Open();

    Select(O, {3, 1, 2});
    ASSERT_TRUE(O.ClaimTable->Locate("ClaimId", 5));
    {
        TExpectedPrompts P;
        P.Expect(mtInformation, "Exported 3 addresses.", {mbOK}, mrOk);
        Run(O, false);
    }
    EXPECT_EQ(FileBytes(Out),
              QByteArray("Ann Lee, 12 Oak St, Mobile, AL, 36602,\r\n"
                         "Bo Jr. Day, 5 Elm  Rd  Apt 2, Gulf Shores, AL, 36542,\r\n"
                         " B\xE9langer, , , , ,\r\n"));
    EXPECT_EQ(O.ClaimTable->FieldByName("ClaimId").AsInteger(), 5) << "back on the row it started on";
    EXPECT_FALSE(O.ClaimTable->ControlsDisabled());

    // The day's appointments: 23:59 counts, 00:00 the next day does not.
    O.ClaimDBGrid->SelectedRows().Clear();
    {
        TExpectedPrompts P;
        P.Expect(mtInformation, "Exported 3 addresses.", {mbOK}, mrOk);
        Run(O, true, Today);
    }
    EXPECT_EQ(FileBytes(Out),
              QByteArray("Ann Lee, 12 Oak St, Mobile, AL, 36602\r\n"
                         "Bo Jr. Day, 5 Elm  Rd  Apt 2, Gulf Shores, AL, 36542\r\n"
                         " B\xE9langer, , , , \r\n"));
    EXPECT_EQ(O.ClaimTable->FieldByName("ClaimId").AsInteger(), 5);
    {
        TExpectedPrompts P;
        P.Expect(mtInformation, "Exported 1 addresses.", {mbOK}, mrOk);
        Run(O, true, Today.addDays(1));
    }
    EXPECT_EQ(FileBytes(Out), QByteArray("Cy Nye, 1 Bay, Daphne, AL, 36526\r\n"));

    // Only the view shown takes part.
    AddClaim(6,
             With(With(Address("Ed", "Fox", "9 Pier", "Foley", "AL", "36535"), "DateTimeAppointment", Noon),
                  "DateClosed", DayValue(Today)));
    O.DoActivate();
    SelectView(O, ovClosedClaims);
    {
        TExpectedPrompts P;
        P.Expect(mtInformation, "Exported 1 addresses.", {mbOK}, mrOk);
        Run(O, true, Today);
    }
    EXPECT_EQ(FileBytes(Out), QByteArray("Ed Fox, 9 Pier, Foley, AL, 36535\r\n"));
}

TEST_F(MapExportTest, NoSelectionTakesTheCurrentRowAndAnEmptyViewNothing)
{
    AddClaim(1, Address("Ann", "Lee", "12 Oak St", "Mobile", "AL", "36602"));
    AddClaim(2, Address("Bo", "Day", "5 Elm", "Foley", "AL", "36535"));
    TOrganizerForm& O = Open();
    ASSERT_TRUE(O.ClaimTable->Locate("ClaimId", 2));
    {
        TExpectedPrompts P;
        P.Expect(mtInformation, "Exported 1 addresses.", {mbOK}, mrOk);
        Run(O, false);
    }
    EXPECT_EQ(FileBytes(Out), QByteArray("Bo Day, 5 Elm, Foley, AL, 36535,\r\n"));

    SelectView(O, ovClosedClaims);
    ASSERT_TRUE(O.ClaimTable->IsEmpty());
    {
        TExpectedPrompts P;
        P.Expect(mtInformation, "Exported 0 addresses.", {mbOK}, mrOk);
        Run(O, false);
    }
    EXPECT_EQ(FileBytes(Out), QByteArray()) << "a complete file of no lines";
}

TEST_F(MapExportTest, FiftyClaimsAtMost)
{
    for (int Id = 1; Id <= 51; ++Id)
        AddClaim(Id, Address("A", "B", "C", "D", "E", "F"));
    TOrganizerForm& O = Open();
    QList<int> Fifty;
    for (int Id = 1; Id <= 50; ++Id)
        Fifty << Id;
    Select(O, Fifty);
    {
        TExpectedPrompts P;
        P.Expect(mtInformation, "Exported 50 addresses.", {mbOK}, mrOk);
        Run(O, false);
    }
    EXPECT_EQ(FileBytes(Out).count("A B, C, D, E, F,\r\n"), 50);
    EXPECT_EQ(FileBytes(Out).size(), 50 * 18);

    // One more: refused; the file of before stays as it was.
    Select(O, {51});
    {
        TExpectedPrompts P;
        P.Expect(mtError, "You can only export a maximum of 50 claims at a time.", {mbOK}, mrOk);
        P.Expect(mtInformation, "Exported 0 addresses.", {mbOK}, mrOk);
        Run(O, false);
    }
    EXPECT_EQ(FileBytes(Out).size(), 50 * 18);
    // A new file name: nothing is made.
    {
        TExpectedPrompts P;
        P.Expect(mtError, "You can only export a maximum of 50 claims at a time.", {mbOK}, mrOk);
        P.Expect(mtInformation, "Exported 0 addresses.", {mbOK}, mrOk);
        Run(O, false, {}, Base() + "new.txt");
    }
    EXPECT_FALSE(QFile::exists(Base() + "new.txt"));
    EXPECT_TRUE(
        QDir(Base()).entryList({"*.txt*"}, QDir::Files | QDir::Hidden).contains("ClaimAddresses.txt"));
    EXPECT_EQ(QDir(Base()).entryList({"*.txt*"}, QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary left";
}

TEST_F(MapExportTest, AFileThatCannotBeMadeEndsTheCommand)
{
    AddClaim(1, Address("A", "B", "C", "D", "E", "F"));
    TOrganizerForm& O = Open();
    for (const QString& Name : {QString(), Base() + "no/such/folder/x.txt", Base()}) {
        SCOPED_TRACE(Name.toStdString());
        TExpectedPrompts P;
        // The error box adds its full stop after a name, not after the blank.
        P.ExpectError("Cannot create file " + Name + (Name.isEmpty() ? "" : "."));
        Run(O, false, {}, Name);
    }
}

TEST_F(MapExportTest, TheDialogAndItsRememberedFolder)
{
    TOrganizerForm& O = Open();
    {
        auto D = MakeForm<TMapExportForm>(nullptr);
        EXPECT_EQ(D->Caption(), "Export to Map");
        EXPECT_TRUE(D->SelectedRadioButton->isChecked());
        EXPECT_EQ(D->DateTimePicker->date(), Today);
        // The date reads as the program writes dates everywhere else.
        EXPECT_EQ(D->DateTimePicker->text(), DateToStr(QDateToDateTime(Today)));
        EXPECT_TRUE(D->FilenameEdit->text().isEmpty()) << "no key yet: no name";

        // "..." remembers the folder, with its final separator, even when
        // the dialog is then cancelled.
        const QString Chosen = QDir::toNativeSeparators(Base() + "maps/Mine.txt");
        TExpectedFileDialogs Files;
        Files.ExpectSave(Chosen);
        D->FilenameEdit->setText(Base() + "typed/Typed.txt");
        D->FilenameBtn->click();
        ASSERT_EQ(Files.Requests().size(), 1);
        const TFileDialogRequest& R = Files.Requests()[0];
        EXPECT_EQ(R.FileName, Base() + "typed/Typed.txt");
        EXPECT_EQ(R.InitialDir, Base() + "typed/");
        EXPECT_EQ(R.DefaultExt, "txt");
        EXPECT_EQ(R.Filter, "Text Files (*.txt)|*.txt");
        EXPECT_FALSE(R.OverwritePrompt);
        EXPECT_EQ(D->FilenameEdit->text(), Chosen);
    }
    EXPECT_EQ(LastDir("MapExport"), QDir::toNativeSeparators(Base() + "maps/"));

    // A name typed into the box is used as typed and does not move it.
    AddClaim(1, Address("A", "B", "C", "D", "E", "F"));
    O.DoActivate();
    {
        TExpectedPrompts P;
        P.Expect(mtInformation, "Exported 1 addresses.", {mbOK}, mrOk);
        Run(O, false, {}, Base() + "typed.txt");
    }
    EXPECT_EQ(LastDir("MapExport"), QDir::toNativeSeparators(Base() + "maps/"));

    // Cancel writes nothing; the next dialog offers the default name there.
    bool Offered = false;
    WhenModalShown([&](QWidget* W) {
        auto* F = qobject_cast<TMapExportForm*>(W);
        ASSERT_NE(F, nullptr);
        Offered
            = F->FilenameEdit->text() == QDir::toNativeSeparators(Base() + "maps/") + "ClaimAddresses.txt";
        F->CancelBtn->click();
    });
    O.MapExportAction->trigger();
    EXPECT_TRUE(Offered);
    EXPECT_FALSE(QFile::exists(Base() + "maps/ClaimAddresses.txt"));
}

TEST_F(MapExportTest, AClaimDeletedElsewhereSinceTheListWasReadIsPassedOver)
{
    for (int Id = 1; Id <= 3; ++Id)
        AddClaim(Id, Address("A", QByteArray::number(Id).constData(), "C", "D", "E", "F"));
    TOrganizerForm& O = Open();
    Select(O, {1, 2, 3});
    AppDataModule->DeleteClaim(2, "Shared");
    {
        TExpectedPrompts P;
        P.Expect(mtInformation, "Exported 2 addresses.", {mbOK}, mrOk);
        Run(O, false);
    }
    EXPECT_EQ(FileBytes(Out), QByteArray("A 1, C, D, E, F,\r\nA 3, C, D, E, F,\r\n"));
}

TEST_F(MapExportTest, TheClaimsShownAreWrittenEvenWhenOthersChangedTheFileMeanwhile)
{
    for (int Id = 1; Id <= 3; ++Id)
        AddClaim(Id, Address("A", QByteArray::number(Id).constData(), "C", "D", "E", "F"));
    TOrganizerForm& O = Open();
    auto OtherProgram = [](const char* Sql) {
        sqlite3* Db = nullptr;
        ASSERT_EQ(sqlite3_open(sqlite3_db_filename(Session.Handle(), "Shared"), &Db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(Db, Sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(Db);
    };

    // A selected claim saved again (its row taken out and written anew).
    Select(O, {1, 2});
    OtherProgram("BEGIN; CREATE TEMP TABLE Again AS SELECT * FROM Claim WHERE ClaimId = 1;"
                 " DELETE FROM Claim WHERE ClaimId = 1; UPDATE Again SET LastName = 'Again';"
                 " INSERT INTO Claim SELECT * FROM Again; DROP TABLE Again; COMMIT");
    {
        TExpectedPrompts P;
        P.Expect(mtInformation, "Exported 2 addresses.", {mbOK}, mrOk);
        Run(O, false);
    }
    EXPECT_EQ(FileBytes(Out), QByteArray("A Again, C, D, E, F,\r\nA 2, C, D, E, F,\r\n"));

    // No selection and the current claim gone: not its neighbour instead.
    O.ClaimDBGrid->SelectedRows().Clear();
    ASSERT_TRUE(O.ClaimTable->Locate("ClaimId", 2));
    OtherProgram("DELETE FROM Claim WHERE ClaimId = 2");
    {
        TExpectedPrompts P;
        P.Expect(mtInformation, "Exported 0 addresses.", {mbOK}, mrOk);
        Run(O, false);
    }
    EXPECT_EQ(FileBytes(Out), QByteArray());
}

TEST_F(MapExportTest, AWriteCutShortByAFullDiskLeavesTheEarlierFile)
{
    AddClaim(1, Address("Ann", "Lee", "12 Oak St", "Mobile", "AL", "36602"));
    TOrganizerForm& O = Open();
    PutFile(Out, "earlier\r\n");
    // The file size limit cuts writes short as a full disk does.
    struct TFileSizeLimit {
        rlimit Old{};
        void (*OldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
        explicit TFileSizeLimit(rlim_t Bytes)
        {
            getrlimit(RLIMIT_FSIZE, &Old);
            rlimit Small = Old;
            Small.rlim_cur = Bytes;
            setrlimit(RLIMIT_FSIZE, &Small);
        }
        ~TFileSizeLimit()
        {
            setrlimit(RLIMIT_FSIZE, &Old);
            std::signal(SIGXFSZ, OldHandler);
        }
    };
    {
        TFileSizeLimit Limit(10);
        TExpectedPrompts P;
        P.ExpectError("Cannot write file " + Out + ".");
        Run(O, false);
    }
    EXPECT_EQ(FileBytes(Out), "earlier\r\n");
    EXPECT_EQ(QDir(Base()).entryList({"*.txt*"}, QDir::Files | QDir::Hidden),
              QStringList{"ClaimAddresses.txt"})
        << "no temporary left";
}

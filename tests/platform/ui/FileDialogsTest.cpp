#include "platform/ui/Application.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/testing/ScriptedUi.h"

#include "UiTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FileDialogFilters, ClassLibraryFiltersBecomeQtNameFilters)
{
    struct {
        QString Filter;
        QStringList Expected;
    } Cases[] = {
        {"Claims (*.qve)|*.qve", {"Claims (*.qve)"}},
        {"Text Files (*.txt)|*.txt", {"Text Files (*.txt)"}},
        {"All Files (*.*)|*.*", {"All Files (*.*)"}},
        {"All (*.jpg;*.jpeg)|*.jpg;*.jpeg|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg",
         {"All (*.jpg *.jpeg)", "JPEG Image File (*.jpg)", "JPEG Image File (*.jpeg)"}},
        {"Pictures|*.jpg", {"Pictures (*.jpg)"}},
        {"", {}},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(QtNameFilters(C.Filter), C.Expected) << C.Filter.toStdString();
}

TEST(FileDialogFilters, DefaultExtensionIsAddedOnlyToNamesWithoutOne)
{
    struct {
        QString Name, Ext, Expected;
    } Cases[] = {
        {"/d/claim", "qve", "/d/claim.qve"},
        {"/d/claim.qve", "qve", "/d/claim.qve"},
        {"/d/claim.txt", "qve", "/d/claim.txt"},
        {"/d.x/claim", "qve", "/d.x/claim.qve"},
        {"/d/claim.", "qve", "/d/claim.qve"},
        {"/d/claim", "", "/d/claim"},
        {"", "qve", ""},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(WithDefaultExt(C.Name, C.Ext), C.Expected) << C.Name.toStdString();
}

TEST(FileDialogs, SaveDialogPassesItsSettingsAndAddsTheDefaultExtension)
{
    TExpectedFileDialogs Dialogs;
    Dialogs.ExpectSave(QStringLiteral("/home/adj/claims/1234,Smith,7")).ExpectCancel(fdSave);
    TSaveDialog Save;
    Save.InitialDir = QStringLiteral("/home/adj/claims");
    Save.FileName = QStringLiteral("1234,Smith,7");
    Save.DefaultExt = QStringLiteral("qve");
    Save.Filter = QStringLiteral("Claims (*.qve)|*.qve");
    ASSERT_TRUE(Save.Execute());
    EXPECT_EQ(Save.FileName, QStringLiteral("/home/adj/claims/1234,Smith,7.qve"));

    const TFileDialogRequest& R = Dialogs.Requests()[0];
    EXPECT_EQ(R.Kind, fdSave);
    EXPECT_EQ(R.InitialDir, QStringLiteral("/home/adj/claims"));
    EXPECT_EQ(R.FileName, QStringLiteral("1234,Smith,7"));
    EXPECT_EQ(R.Filter, QStringLiteral("Claims (*.qve)|*.qve"));
    EXPECT_EQ(R.DefaultExt, QStringLiteral("qve"));
    EXPECT_FALSE(R.OverwritePrompt);

    // Cancelled: false, and the former choice stays.
    EXPECT_FALSE(Save.Execute());
    EXPECT_EQ(Save.FileName, QStringLiteral("/home/adj/claims/1234,Smith,7.qve"));
}

TEST(FileDialogs, OpenDialogReturnsEveryChosenFileInOrder)
{
    TExpectedFileDialogs Dialogs;
    Dialogs.ExpectOpen({"/in/b.qve", "/in/a"});
    TOpenDialog Open;
    Open.AllowMultiSelect = true;
    Open.DefaultExt = QStringLiteral("qve");
    ASSERT_TRUE(Open.Execute());
    EXPECT_EQ(Open.Files, (QStringList{"/in/b.qve", "/in/a.qve"}));
    EXPECT_EQ(Open.FileName, QStringLiteral("/in/b.qve"));
    EXPECT_TRUE(Dialogs.Requests()[0].AllowMultiSelect);
}

TEST(FileDialogs, UnexpectedDialogIsReportedAndCancelled)
{
    TScriptedFileDialogs Dialogs;
    Dialogs.ExpectOpen({"/a"});
    TSaveDialog Save;
    EXPECT_FALSE(Save.Execute());  // a save dialog where an open one was scripted
    TOpenDialog Open;
    EXPECT_FALSE(Open.Execute());  // nothing left
    ASSERT_EQ(Dialogs.Problems().size(), 2);
    EXPECT_TRUE(Dialogs.Problems()[1].startsWith(QStringLiteral("unexpected")));
}

class SelectDirectoryTest : public testing::Test {
protected:
    QTemporaryDir Temp;
    QString Path(const QString& Name) const { return Temp.filePath(Name); }
};

TEST_F(SelectDirectoryTest, ExistingFolderIsTakenAsChosen)
{
    TExpectedFileDialogs Dialogs;
    TExpectedPrompts Prompts;
    Dialogs.ExpectFolder(Temp.path());
    QString Dir = QStringLiteral("/start");
    ASSERT_TRUE(SelectDirectory(Dir));
    EXPECT_EQ(Dir, Temp.path());
    EXPECT_EQ(Dialogs.Requests()[0].InitialDir, QStringLiteral("/start"));
    EXPECT_EQ(Dialogs.Requests()[0].Title, QStringLiteral("Select Directory"));
}

TEST_F(SelectDirectoryTest, MissingFolderIsCreatedAfterAsking)
{
    TExpectedFileDialogs Dialogs;
    TExpectedPrompts Prompts;
    QString Wanted = Path(QStringLiteral("new/export"));
    Dialogs.ExpectFolder(Wanted);
    Prompts.Expect(mtConfirmation, QStringLiteral("The specified directory does not exist. Create it?"),
                   {mbYes, mbNo}, mrYes);
    QString Dir;
    ASSERT_TRUE(SelectDirectory(Dir));
    EXPECT_EQ(Dir, Wanted);
    EXPECT_TRUE(QFileInfo(Wanted).isDir());
}

TEST_F(SelectDirectoryTest, NoGoesBackToThePickerAndCancelLeavesTheFolderAlone)
{
    TExpectedFileDialogs Dialogs;
    TExpectedPrompts Prompts;
    QString Wanted = Path(QStringLiteral("typo"));
    Dialogs.ExpectFolder(Wanted).ExpectCancel(fdFolder);
    Prompts.Expect(mtConfirmation, QStringLiteral("The specified directory does not exist. Create it?"),
                   {mbYes, mbNo}, mrNo);
    QString Dir = QStringLiteral("/before");
    EXPECT_FALSE(SelectDirectory(Dir));
    EXPECT_EQ(Dir, QStringLiteral("/before"));
    EXPECT_FALSE(QFileInfo::exists(Wanted));
    EXPECT_EQ(Dialogs.Requests()[1].InitialDir, Wanted);
}

TEST_F(SelectDirectoryTest, FolderThatCannotBeMadeIsReportedAndThePickerComesBack)
{
    Application().SetTitle(QStringLiteral("Stormledger"));
    QFile Blocker(Path(QStringLiteral("file")));
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    TExpectedFileDialogs Dialogs;
    TExpectedPrompts Prompts;
    Dialogs.ExpectFolder(Path(QStringLiteral("file/sub"))).ExpectFolder(Temp.path());
    Prompts
        .Expect(mtConfirmation, QStringLiteral("The specified directory does not exist. Create it?"),
                {mbYes, mbNo}, mrYes)
        .ExpectError(QStringLiteral("Unable to create directory."));
    QString Dir;
    ASSERT_TRUE(SelectDirectory(Dir));
    EXPECT_EQ(Dir, Temp.path());
}

TEST(FileDialogsQt, QtDialogGetsTheFiltersAndDefaultSuffix)
{
    QTemporaryDir Temp;
    QStringList Filters;
    QString Suffix;
    bool Confirms = true;
    WhenModalShown([&](QWidget* W) {
        auto* Dialog = qobject_cast<QFileDialog*>(W);
        ASSERT_NE(Dialog, nullptr);
        Filters = Dialog->nameFilters();
        Suffix = Dialog->defaultSuffix();
        Confirms = !Dialog->testOption(QFileDialog::DontConfirmOverwrite);
        Dialog->selectFile(Temp.filePath(QStringLiteral("out")));
        QMetaObject::invokeMethod(Dialog, "accept", Qt::QueuedConnection);
    });
    TSaveDialog Save;
    Save.InitialDir = Temp.path();
    Save.Filter = QStringLiteral("Text Files (*.txt)|*.txt");
    Save.DefaultExt = QStringLiteral("txt");
    ASSERT_TRUE(Save.Execute());
    EXPECT_EQ(Save.FileName, Temp.filePath(QStringLiteral("out.txt")));
    EXPECT_EQ(Filters, QStringList{"Text Files (*.txt)"});
    EXPECT_EQ(Suffix, QStringLiteral("txt"));
    EXPECT_FALSE(Confirms);
}

TEST(FileDialogsQt, PictureDialogPreviewsTheJpegUnderTheCursor)
{
    QTemporaryDir Temp;
    QImage Photo(640, 480, QImage::Format_RGB32);
    Photo.fill(QColor(200, 40, 40));
    QString File = Temp.filePath(QStringLiteral("roof.jpg"));
    ASSERT_TRUE(Photo.save(File, "JPEG"));
    QSize Previewed;
    WhenModalShown([&](QWidget* W) {
        auto* Dialog = qobject_cast<QFileDialog*>(W);
        ASSERT_NE(Dialog, nullptr);
        auto* Preview = Dialog->findChild<QLabel*>(QStringLiteral("PicturePreview"));
        ASSERT_NE(Preview, nullptr);
        emit Dialog->currentChanged(File);
        Previewed = Preview->pixmap().size();
        QMetaObject::invokeMethod(Dialog, "reject", Qt::QueuedConnection);
    });
    TOpenPictureDialog Open;
    Open.InitialDir = Temp.path();
    Open.Filter = QStringLiteral("All (*.jpg;*.jpeg)|*.jpg;*.jpeg");
    EXPECT_FALSE(Open.Execute());
    EXPECT_EQ(Previewed, QSize(160, 120));
}

}  // namespace

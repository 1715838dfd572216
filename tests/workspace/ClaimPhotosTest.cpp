#include "ClaimPagesFixture.h"

#include "lib/QVAppReg.h"
#include "lib/QVDBImage.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBTable.h"
#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBCtrlGrid.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "workspace/Claim.h"
#include "workspace/Zoom.h"

#include <QFileInfo>
#include <QImage>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>

namespace {

class ClaimPhotosTest : public TClaimPagesTest {
protected:
    TClaimForm& OpenOnPhotos(const QString& Adjuster = QStringLiteral("Pat Adjuster"))
    {
        AddClaimWithAdjuster(7, Adjuster);
        TClaimForm& C = Open(7);
        C.PageControl->setCurrentWidget(C.PhotoTab);
        return C;
    }
    TField& Field(TClaimForm& C, const char* Name) { return C.PhotoTable->FieldByName(QLatin1String(Name)); }
};

}  // namespace

TEST_F(ClaimPhotosTest, AddingKeepsTheFilesBytesAndTimes)
{
    TClaimForm& C = OpenOnPhotos();
    const QDateTime Taken1(QDate(2026, 5, 17), QTime(9, 41, 12));
    const QDateTime Taken2(QDate(2026, 5, 18), QTime(16, 2, 55));
    // Qt's writer, and a progressive file with a comment: stored as they are.
    const QByteArray A = Jpeg(64, 48, Qt::red);
    QByteArray B = Jpeg(48, 64, Qt::green);
    B.insert(2, QByteArray("\xFF\xFE\x00\x08note", 8));
    const QString FileA = WriteFile(QStringLiteral("roof north.jpg"), A, Taken1);
    const QString FileB = WriteFile(QStringLiteral("sub/kitchen.jpeg"), B, Taken2);
    {
        TExpectedFileDialogs Dialogs;
        Dialogs.ExpectOpen({FileA, FileB});
        C.PhotoNewAction->Execute();
        ASSERT_EQ(Dialogs.Requests().size(), 1);
        const TFileDialogRequest& R = Dialogs.Requests().at(0);
        EXPECT_TRUE(R.AllowMultiSelect);
        EXPECT_TRUE(R.PicturePreview);
        EXPECT_TRUE(R.FileName.isEmpty());
        EXPECT_EQ(R.Filter,
                  QStringLiteral("All (*.jpg;*.jpeg)|*.jpg;*.jpeg|JPEG Image File (*.jpg)|*.jpg|"
                                 "JPEG Image File (*.jpeg)|*.jpeg"));
    }
    EXPECT_EQ(LastDir(QStringLiteral("Photo")), Files());
    TTable& T = *C.PhotoTable;
    ASSERT_EQ(T.RecordCount(), 2);
    T.First();
    EXPECT_EQ(Field(C, "Photo").AsBytes(), A);
    EXPECT_EQ(ValueToDateTime(Field(C, "PhotoDateTime").AsDateTime()), Taken1);
    EXPECT_EQ(Field(C, "PhotoTakenBy").AsString(), QStringLiteral("Pat Adjuster"));
    T.Next();
    EXPECT_EQ(Field(C, "Photo").AsBytes(), B);
    EXPECT_EQ(ValueToDateTime(Field(C, "PhotoDateTime").AsDateTime()), Taken2);

    // The next dialog starts in the folder of the last one.
    TExpectedFileDialogs Dialogs;
    Dialogs.ExpectCancel(fdOpen);
    C.PhotoNewAction->Execute();
    EXPECT_EQ(Dialogs.Requests().at(0).InitialDir, Files());
    EXPECT_EQ(T.RecordCount(), 2);
}

TEST_F(ClaimPhotosTest, UnreadableFileStopsTheRest)
{
    TClaimForm& C = OpenOnPhotos();
    const QString Good = WriteFile(QStringLiteral("good.jpg"), Jpeg(16, 16, Qt::red));
    const QString Gone = Files() + QStringLiteral("/gone.jpg");
    TExpectedFileDialogs Dialogs;
    Dialogs.ExpectOpen({Good, Gone, Good});
    TExpectedPrompts Prompts;
    Prompts.ExpectError(QStringLiteral("Cannot open file \"") + Gone
                        + QStringLiteral("\". No such file or directory."));
    Guarded([&] { C.PhotoNewAction->Execute(); });
    // The first is posted, the second waits unposted without a picture, the
    // third was never added.
    EXPECT_EQ(Orders(QStringLiteral("Photo"), QStringLiteral("PhotoId"), QStringLiteral("PhotoOrder")).size(),
              1);
    EXPECT_EQ(C.PhotoTable->State(), dsInsert);
    EXPECT_TRUE(Field(C, "Photo").IsNull());
}

TEST_F(ClaimPhotosTest, TakenByListNamesTheAdjuster)
{
    for (const QString& Adjuster : {QString(), QStringLiteral("Pat Adjuster")}) {
        SCOPED_TRACE(Adjuster.toStdString());
        AddClaimWithAdjuster(Adjuster.isEmpty() ? 7 : 8, Adjuster);
        TClaimForm& C = Open(Adjuster.isEmpty() ? 7 : 8);
        C.PageControl->setCurrentWidget(C.PhotoTab);
        QStringList Expected{QStringLiteral("Adjuster"), QStringLiteral("Contractor"),
                             QStringLiteral("Insured")};
        if (!Adjuster.isEmpty())
            Expected << Adjuster;
        for (int Time = 0; Time < 2; ++Time) {
            C.PhotoTakenByDBComboBox->OnEnter(*C.PhotoTakenByDBComboBox);
            EXPECT_EQ(C.PhotoTakenByDBComboBox->Items(), Expected);
        }
        // Empty list: typing starts no row.
        EXPECT_FALSE(C.PhotoDataSource->AutoEdit);
        C.close();
        ASSERT_TRUE(WaitUntil([&] { return Claim == nullptr || C.FReleased; }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ClaimPhotosTest, ExportOverAnExistingFile)
{
    const QByteArray Photo = Jpeg(80, 60, Qt::darkCyan);
    AddClaimWithAdjuster(7, QStringLiteral("Pat"));
    AddPhoto(7, 1, 1, Photo);
    TClaimForm& C = Open(7);
    C.PageControl->setCurrentWidget(C.PhotoTab);
    const QDateTime Taken(QDate(2025, 11, 3), QTime(13, 14, 15));
    C.PhotoTable->Edit();
    Field(C, "PhotoDateTime").SetAsDateTime(DateTimeToValue(Taken));
    C.PhotoTable->Post();
    const QString Target = WriteFile(QStringLiteral("out/existing.jpg"), "old bytes");
    const QDateTime OldTime = QFileInfo(Target).lastModified();

    for (TModalResult Answer : {mrCancel, mrOk}) {
        TExpectedFileDialogs Dialogs;
        Dialogs.ExpectSave(Target);
        TExpectedPrompts Prompts;
        Prompts.Expect(mtConfirmation, QStringLiteral("File already exists.  Overwrite?"), {mbOK, mbCancel},
                       Answer);
        C.PhotoExportAction->Execute();
        const TFileDialogRequest& R = Dialogs.Requests().at(0);
        EXPECT_EQ(R.Kind, fdSave);
        EXPECT_EQ(R.DefaultExt, QStringLiteral("jpg"));
        EXPECT_TRUE(R.FileName.isEmpty());
        if (Answer == mrCancel) {
            EXPECT_EQ(ReadFileBytes(Target), QByteArray("old bytes"));
            EXPECT_EQ(QFileInfo(Target).lastModified(), OldTime);
        }
    }
    EXPECT_EQ(ReadFileBytes(Target), Photo);
    EXPECT_EQ(QFileInfo(Target).lastModified(), Taken);
    EXPECT_EQ(LastDir(QStringLiteral("Photo")), Files() + QStringLiteral("/out"));

    // A new name is written without a question.
    TExpectedFileDialogs Dialogs;
    Dialogs.ExpectSave(Files() + QStringLiteral("/out/new.jpg"));
    C.PhotoExportAction->Execute();
    EXPECT_EQ(ReadFileBytes(Files() + QStringLiteral("/out/new.jpg")), Photo);
}

TEST_F(ClaimPhotosTest, ZoomShowsTheCurrentPhotoAtFullSize)
{
    AddClaimWithAdjuster(7, QStringLiteral("Pat"));
    AddPhoto(7, 1, 1, Jpeg(320, 240, Qt::red));
    AddPhoto(7, 2, 2, Jpeg(400, 300, Qt::blue));
    TClaimForm& C = Open(7);
    C.PageControl->setCurrentWidget(C.PhotoTab);
    ASSERT_TRUE(C.PhotoTable->Locate(QStringLiteral("PhotoId"), 2));
    ASSERT_TRUE(Enabled(C.PhotoZoomAction));
    QString Caption;
    QSize Shown;
    bool Modal = false;
    WhenModalShown([&](QWidget* W) {
        auto* Zoom = qobject_cast<TZoomForm*>(W);
        ASSERT_NE(Zoom, nullptr);
        Caption = Zoom->windowTitle();
        Modal = Zoom->isModal();
        Shown = Zoom->DBImage->Picture().Size();
        Zoom->BitBtn1->click();
    });
    C.PhotoZoomAction->Execute();
    EXPECT_EQ(Caption, QStringLiteral("Zoom"));
    EXPECT_TRUE(Modal);
    EXPECT_EQ(Shown, QSize(400, 300));
    for (QWidget* W : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TZoomForm*>(W), nullptr) << "the zoom window is freed";
    EXPECT_TRUE(AppRegistry->OpenAppKey(QStringLiteral("WindowStates\\TZoomForm"), false, true));
    AppRegistry->CloseKey();
}

TEST_F(ClaimPhotosTest, PanelsShowTheirOwnThumbnails)
{
    AddClaimWithAdjuster(7, QStringLiteral("Pat"));
    const QColor Colours[] = {Qt::red, Qt::green, Qt::blue};
    for (int I = 0; I < 3; ++I)
        AddPhoto(7, I + 1, I + 1, Jpeg(800, 600, Colours[I]));
    TClaimForm& C = Open(7);
    C.PageControl->setCurrentWidget(C.PhotoTab);
    C.PhotoTable->First();
    const QImage Shot = C.PhotoDBCtrlGrid->grab().toImage();
    const QRect Thumb = C.PhotoQVDBImage->geometry();
    for (int I = 0; I < 3; ++I) {
        SCOPED_TRACE(I);
        const QPoint Centre = Thumb.topLeft() + QPoint(Thumb.width() / 3, Thumb.height() / 3)
            + QPoint(C.PhotoDBCtrlGrid->contentsRect().left(),
                     C.PhotoDBCtrlGrid->contentsRect().top() + I * C.PhotoDBCtrlGrid->PanelHeight());
        const QColor Got = Shot.pixelColor(Centre);
        EXPECT_LT(std::abs(Got.red() - QColor(Colours[I]).red())
                      + std::abs(Got.green() - QColor(Colours[I]).green())
                      + std::abs(Got.blue() - QColor(Colours[I]).blue()),
                  90)
            << Got.name().toStdString();
    }
}

TEST_F(ClaimPhotosTest, GridFitsThePage)
{
    TClaimForm& C = OpenOnPhotos();
    TDBCtrlGrid& Grid = *C.PhotoDBCtrlGrid;
    const int Panel = Grid.PanelHeight();
    ASSERT_EQ(Panel, 96);
    C.PhotoTab->resize(500, Grid.y() + 5 * Panel + 40);
    C.PhotoTabResize();
    EXPECT_EQ(Grid.RowCount(), 5);
    EXPECT_EQ(Grid.PanelHeight(), 96);
    EXPECT_GE(Grid.height(), 5 * 96);
    // Less than one panel: the grid stays as it was.
    C.PhotoTab->resize(500, Grid.y() + 50);
    C.PhotoTabResize();
    EXPECT_EQ(Grid.RowCount(), 5);
    EXPECT_EQ(Grid.PanelHeight(), 96);
}

TEST_F(ClaimPhotosTest, FileThatIsNoJpegIsStoredAsItIs)
{
    // Photos are never converted: a file that only bears the extension is
    // kept byte for byte, and the page shows no picture for it.
    TClaimForm& C = OpenOnPhotos();
    const QString Odd = WriteFile(QStringLiteral("scan.jpg"), "not a picture at all");
    const QString Good = WriteFile(QStringLiteral("good.jpg"), Jpeg(16, 16, Qt::red));
    TExpectedFileDialogs Dialogs;
    Dialogs.ExpectOpen({Odd, Good});
    Guarded([&] { C.PhotoNewAction->Execute(); });
    EXPECT_EQ(C.PhotoTable->State(), dsBrowse);
    EXPECT_EQ(Orders(QStringLiteral("Photo"), QStringLiteral("PhotoId"), QStringLiteral("PhotoOrder")).size(),
              2);
    C.PhotoTable->First();
    EXPECT_EQ(Field(C, "Photo").AsBytes(), QByteArray("not a picture at all"));
    C.PhotoDBCtrlGrid->grab();
}

TEST_F(ClaimPhotosTest, HostilePhotosAreRefusedOnlyForShowing)
{
    const QByteArray Good = Jpeg(64, 48, Qt::green);
    QByteArray Huge = Good;  // declares 20000 x 20000 pixels in its frame header
    const qsizetype Sof = Huge.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(Sof, 0);
    for (int I : {5, 7})
        Huge[Sof + I] = char(20000 >> 8), Huge[Sof + I + 1] = char(20000 & 0xFF);
    const struct {
        QByteArray Bytes;
        QString Error;  // of the zoom; none for a sound photo
    } Photos[] = {
        {Good.left(Good.size() / 2), QStringLiteral("Premature end of input file.")},
        {Huge,
         QStringLiteral(
             "JPEG picture is too large: 20000 x 20000 pixels (at most 100 megapixels are accepted)")},
        {QByteArray("\xFF\xD8\xFF", 3), QStringLiteral("Premature end of input file.")},
        {Good, QString()},
    };
    AddClaimWithAdjuster(7, QStringLiteral("Pat"));
    int Id = 0;
    for (const auto& P : Photos)
        AddPhoto(7, ++Id, Id, P.Bytes);
    TClaimForm& C = Open(7);
    C.PageControl->setCurrentWidget(C.PhotoTab);
    C.PhotoDBCtrlGrid->grab();  // every panel's thumbnail
    Id = 0;
    for (const auto& P : Photos) {
        SCOPED_TRACE(Id + 1);
        ASSERT_TRUE(C.PhotoTable->Locate(QStringLiteral("PhotoId"), ++Id));
        C.PhotoDBCtrlGrid->grab();
        QSize Shown;
        WhenModalShown([&](QWidget* W) {
            auto* Zoom = qobject_cast<TZoomForm*>(W);
            ASSERT_NE(Zoom, nullptr);
            Zoom->grab();
            Shown = Zoom->DBImage->Picture().Size();
            Zoom->BitBtn1->click();
        });
        {
            // A photo that cannot be shown says why, and no zoom window stays.
            TExpectedPrompts Prompts;
            if (!P.Error.isEmpty())
                Prompts.ExpectError(P.Error);
            Guarded([&] { C.PhotoZoomAction->Execute(); });
        }
        for (QWidget* W : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<TZoomForm*>(W), nullptr);
        if (P.Error.isEmpty())
            EXPECT_EQ(Shown, QSize(64, 48));
        // Exported as it was stored, byte for byte.
        const QString Out = Files() + QStringLiteral("/out%1.jpg").arg(Id);
        TExpectedFileDialogs Dialogs;
        Dialogs.ExpectSave(Out);
        C.PhotoExportAction->Execute();
        EXPECT_EQ(ReadFileBytes(Out), P.Bytes);
    }
}

TEST_F(ClaimPhotosTest, TheDateTimeBoxShowsAWholeTimeAtTheWindowsFirstSize)
{
    TClaimForm& C = OpenOnPhotos();
    C.show();
    QWidget& Panel = *C.PhotoDBCtrlGrid->Panel();
    Panel.layout()->activate();
    // The text's room: the box less its frame and the edit's own margins.
    TDBEdit& Box = *C.PhotoDateTimeDBEdit;
    const int Frame = Box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &Box);
    const int Room = Box.width() - 2 * Frame - 4 - Box.textMargins().left() - Box.textMargins().right();
    EXPECT_GE(Room, Box.fontMetrics().horizontalAdvance(QStringLiteral("12/31/2026 12:59:59 PM")));
    EXPECT_LE(Box.geometry().right(), Panel.width());
}

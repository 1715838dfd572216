#include "WorkspaceFixture.h"

#include "data/AppData.h"
#include "lib/QVAppReg.h"
#include "lib/QVAppSes.h"
#include "lib/QVForm.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "workspace/Organize.h"
#include "workspace/Repair.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QWindow>

void TTestMainForm::RunRepair()
{
    ++Repairs;
    for (QWidget* W : QApplication::topLevelWidgets())
        if (auto* Notice = qobject_cast<TRepairForm*>(W); Notice && W->isVisible()) {
            NoticeShownAtRepair = true;
            NoticeCaption = Notice->Caption();
            NoticeText = Notice->Label1->text();
            NoticeCanBeClosed = (Notice->BorderIcons() & biSystemMenu)
                || Notice->windowFlags().testFlag(Qt::WindowCloseButtonHint);
            // What the window system shows of it now: the repair takes the
            // thread from here on, so this is all the user sees.
            NoticeExposedAtRepair = Notice->windowHandle() && Notice->windowHandle()->isExposed();
            const QImage Shown = Notice->screen()->grabWindow(Notice->winId()).toImage();
            const QRect Text = Notice->Label1->geometry();
            NoticeTextPixelsAtRepair = 0;
            for (int Y = Text.top(); Y <= Text.bottom() && Y < Shown.height(); ++Y)
                for (int X = Text.left(); X <= Text.right() && X < Shown.width(); ++X)
                    if (qGray(Shown.pixel(X, Y)) < 100)
                        ++NoticeTextPixelsAtRepair;
        }
    OrganizerAtRepair = FindMDIChild<TOrganizerForm>(this) != nullptr;
    if (OnRepair)
        OnRepair();
    if (RealRepair)
        TMainForm::RunRepair();
}

double DayValue(const QDate& Date, int Hour)
{
    return DateTimeToValue(QDateTime(Date, QTime(Hour, 0)));
}

void TWorkspaceTest::SetUp()
{
    ASSERT_TRUE(FoldersValid());
    EnterFolders();
    InitializeAppSession();
    SetProgramNames();
    AppDataErrorHandler = [this](const QString& M) { DataErrors << M; };
}

void TWorkspaceTest::TearDown()
{
    DestroyMain();
    LeaveFolders();
}

void TWorkspaceTest::StartData()
{
    StopData();
    InitializeAppSession();
    AppDataModule = std::make_unique<TAppDataModule>();
    ASSERT_TRUE(DataErrors.isEmpty()) << DataErrors.join('\n').toStdString();
}

void TWorkspaceTest::StopData()
{
    AppDataModule.reset();
    Session.Reset();
}

TTestMainForm& TWorkspaceTest::StartMain()
{
    Main = std::make_unique<TTestMainForm>();
    Main->AfterConstruction();
    Application().SetMainForm(Main.get());
    Main->show();
    return *Main;
}

void TWorkspaceTest::DestroyMain()
{
    if (!Main)
        return;
    Application().SetMainForm(nullptr);
    Main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TOrganizerForm* TWorkspaceTest::Organizer() const
{
    return Main ? FindMDIChild<TOrganizerForm>(Main.get()) : nullptr;
}

void TOrganizerTest::SetUp()
{
    TWorkspaceTest::SetUp();
    Clock = std::make_unique<TClockOverride>(QDateTime(Today, QTime(10, 30)));
    StartData();
    WriteNormalShutdownInteger(1);
}

void TOrganizerTest::TearDown()
{
    TWorkspaceTest::TearDown();
    Clock.reset();
}

TOrganizerForm& TOrganizerTest::Open()
{
    StartMain();
    TOrganizerForm* O = Organizer();
    EXPECT_NE(O, nullptr);
    return *O;
}

void TOrganizerTest::Select(TOrganizerForm& O, const QList<int>& ClaimIds)
{
    TTable& T = *O.ClaimTable;
    for (int Id : ClaimIds) {
        ASSERT_TRUE(T.Locate("ClaimId", Id));
        O.ClaimDBGrid->SelectedRows().Select(T.GetBookmark(), true);
    }
}

void TOrganizerTest::SelectView(TOrganizerForm& O, int View)
{
    O.ViewComboBox->setCurrentIndex(View);
    emit O.ViewComboBox->activated(View);
}

void TWorkspaceTest::AddClaim(int ClaimId, const QVariantMap& Values)
{
    TTable T;
    T.SetDatabaseName(QStringLiteral("Shared"));
    T.SetTableName(QStringLiteral("Claim"));
    T.Open();
    T.Append();
    T.FieldByName(QStringLiteral("ClaimId")).SetAsInteger(ClaimId);
    T.FieldByName(QStringLiteral("FileNumber")).SetAsString(QStringLiteral("F%1").arg(ClaimId));
    T.FieldByName(QStringLiteral("LastName")).SetAsString(QStringLiteral("Insured %1").arg(ClaimId));
    for (auto It = Values.begin(); It != Values.end(); ++It) {
        TField& F = T.FieldByName(It.key());
        if (It.value().isNull())
            F.Clear();
        else if (It.value().typeId() == QMetaType::Double)
            F.SetAsDateTime(It.value().toDouble());
        else
            F.SetValue(It.value());
    }
    T.Post();
    T.Close();
}

int TWorkspaceTest::SharedClaimCount()
{
    TTable T;
    T.SetDatabaseName(QStringLiteral("Shared"));
    T.SetTableName(QStringLiteral("Claim"));
    T.Open();
    return T.RecordCount();
}

void TWorkspaceTest::WriteNormalShutdownInteger(int Value)
{
    ASSERT_TRUE(AppRegistry->OpenAppKey(QString(), true, true));
    TRegKeyCloser Closer(*AppRegistry);
    AppRegistry->WriteInteger(QStringLiteral("NormalShutdown"), Value);
}

void TWorkspaceTest::WriteNormalShutdownString(const QString& Value)
{
    ASSERT_TRUE(AppRegistry->OpenAppKey(QString(), true, true));
    TRegKeyCloser Closer(*AppRegistry);
    AppRegistry->WriteString(QStringLiteral("NormalShutdown"), Value);
}

int TWorkspaceTest::NormalShutdownValue()
{
    if (!AppRegistry->OpenAppKey(QString(), false, true))
        return -1;
    TRegKeyCloser Closer(*AppRegistry);
    if (!AppRegistry->ValueExists(QStringLiteral("NormalShutdown")))
        return -1;
    return AppRegistry->ReadInteger(QStringLiteral("NormalShutdown"));
}

QString TWorkspaceTest::LastDir(const QString& Key)
{
    if (!AppRegistry->OpenAppKey(Key, false, true))
        return QStringLiteral("<no key>");
    TRegKeyCloser Closer(*AppRegistry);
    return AppRegistry->ReadString(QStringLiteral("LastDir"));
}

QByteArray FileBytes(const QString& File)
{
    QFile F(File);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<missing>");
}

void PutFile(const QString& File, const QByteArray& Data)
{
    QFile F(File);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Data);
}

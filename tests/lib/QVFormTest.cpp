#include "QVRegTestFolder.h"

#include "lib/QVAppReg.h"
#include "lib/QVForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <map>

// Forms in the manner of the program's own: placement restored when made and
// saved when destroyed, under their class name.
class TPlacedForm : public QWidget {
    Q_OBJECT
public:
    explicit TPlacedForm(QWidget* Owner, const QString& Key = QStringLiteral("TOrganizerForm"))
        : QWidget(Owner), FKey(Key)
    {
        resize(320, 240);  // the designed size
        RestoreFormPlacement(this, FKey);
    }
    ~TPlacedForm() override { SaveFormPlacement(this, FKey); }

private:
    QString FKey;
};

class TTestOrganizerForm : public TPlacedForm {
    Q_OBJECT
public:
    explicit TTestOrganizerForm(QWidget* Owner) : TPlacedForm(Owner, QStringLiteral("TOrganizerForm")) { }
};

class TTestClaimForm : public TPlacedForm {
    Q_OBJECT
public:
    explicit TTestClaimForm(QWidget* Owner) : TPlacedForm(Owner, QStringLiteral("TClaimForm")) { }
};

class TFailingForm : public QWidget {
    Q_OBJECT
public:
    explicit TFailingForm(QWidget* Owner) : QWidget(Owner)
    {
        RestoreFormPlacement(this, QStringLiteral("TFailingForm"));
        throw std::runtime_error("cannot open the claim");
    }
};

class TTopForm : public QWidget {
    Q_OBJECT
public:
    TTopForm()
    {
        move(60, 40);
        resize(400, 300);
        RestoreFormPlacement(this, QStringLiteral("TZoomForm"));
    }
    ~TTopForm() override { SaveFormPlacement(this, QStringLiteral("TZoomForm")); }
};

namespace {

void Settle()
{
    for (int I = 0; I < 3; ++I) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Runs the event loop until Condition holds; false once the time is up. A
// window manager places, maximises and restores in its own time.
bool WaitUntil(const std::function<bool()>& Condition, int Milliseconds = 5000)
{
    QElapsedTimer Clock;
    Clock.start();
    while (!Condition()) {
        if (Clock.elapsed() > Milliseconds)
            return false;
        QEventLoop Loop;
        QTimer::singleShot(10, &Loop, &QEventLoop::quit);
        Loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

bool Exposed(QWidget& W)
{
    return W.windowHandle() && W.windowHandle()->isExposed();
}

// Closes an MDI child the way the user does: its sub-window closes and is freed later.
void CloseChild(QWidget* Child)
{
    Child->parentWidget()->close();
    Settle();
}

class QVFormTest : public ::testing::Test {
protected:
    QVFormTest()
    {
        AppRegistry->SetVendorKey("QFLD");
        AppRegistry->SetAppTitle("Stormledger");
        Main.setCentralWidget(new QMdiArea);
        Main.move(0, 0);
        Main.resize(760, 560);
        Main.show();
        Settle();
    }

    std::map<QString, int> Stored(const QString& Key)
    {
        std::map<QString, int> Values;
        if (!AppRegistry->OpenAppKey("WindowStates\\" + Key, false, true))
            return Values;
        TRegKeyCloser Closer(*AppRegistry);
        for (const QString& Name : AppRegistry->GetValueNames())
            Values[Name] = AppRegistry->ReadInteger(Name);
        return Values;
    }

    QStringList StoredNames(const QString& Key)
    {
        if (!AppRegistry->OpenAppKey("WindowStates\\" + Key, false, true))
            return {};
        TRegKeyCloser Closer(*AppRegistry);
        return AppRegistry->GetValueNames();
    }

    void Edit(const QString& Key, const std::function<void(TAppRegistry&)>& Change)
    {
        ASSERT_TRUE(AppRegistry->OpenAppKey("WindowStates\\" + Key, true, true));
        TRegKeyCloser Closer(*AppRegistry);
        Change(*AppRegistry);
    }

    void StoreNormal(const QString& Key, const QRect& R, int State)
    {
        Edit(Key, [&](TAppRegistry& Reg) {
            for (const char* Name : {"MinLeft", "MinTop", "MaxLeft", "MaxTop"})
                Reg.WriteInteger(Name, -1);
            Reg.WriteInteger("NormalLeft", R.left());
            Reg.WriteInteger("NormalTop", R.top());
            Reg.WriteInteger("NormalRight", R.left() + R.width());
            Reg.WriteInteger("NormalBottom", R.top() + R.height());
            Reg.WriteInteger("State", State);
        });
    }

    QMdiArea* Area() { return static_cast<QMdiArea*>(Main.centralWidget()); }
    static QMdiSubWindow* SubOf(QWidget* Child)
    {
        return qobject_cast<QMdiSubWindow*>(Child->parentWidget());
    }

    TQVRegTestFolder Folder;
    QMainWindow Main;
};

TEST_F(QVFormTest, FirstRunKeepsTheDesignedPlacementAndTheSaveWritesEveryValue)
{
    {
        TTopForm Form;
        EXPECT_EQ(Form.pos(), QPoint(60, 40));
        EXPECT_EQ(Form.size(), QSize(400, 300));
        EXPECT_TRUE(QDir(Folder.Path()).isEmpty()) << "restoring creates nothing";
        Form.show();
        Settle();
    }
    EXPECT_EQ(StoredNames("TZoomForm"),
              (QStringList{"MinLeft", "MinTop", "MaxLeft", "MaxTop", "NormalLeft", "NormalTop", "NormalRight",
                           "NormalBottom", "FormLeft", "FormTop", "FormWidth", "FormHeight", "State"}));
    auto V = Stored("TZoomForm");
    EXPECT_EQ(V["NormalLeft"], 60);
    EXPECT_EQ(V["NormalTop"], 40);
    EXPECT_EQ(V["NormalRight"], 460);
    EXPECT_EQ(V["NormalBottom"], 340);
    EXPECT_EQ(V["FormLeft"], 60);
    EXPECT_EQ(V["FormWidth"], 400);
    EXPECT_EQ(V["State"], 0);
}

TEST_F(QVFormTest, ATopLevelWindowClosedMaximisedComesBackSoWithItsNormalRectangle)
{
    const QRect Normal(90, 70, 300, 200);
    {
        TTopForm Form;
        Form.move(Normal.topLeft());
        Form.resize(Normal.size());
        Form.show();
        ASSERT_TRUE(WaitUntil([&] { return Exposed(Form) && Form.size() == Normal.size(); }));
        Form.showMaximized();
        ASSERT_TRUE(WaitUntil([&] { return Form.isMaximized() && Form.width() > Normal.width(); }));
        Form.close();
        Settle();
    }
    auto V = Stored("TZoomForm");
    EXPECT_EQ(V["State"], 2);
    EXPECT_EQ(
        QRect(QPoint(V["NormalLeft"], V["NormalTop"]), QPoint(V["NormalRight"] - 1, V["NormalBottom"] - 1)),
        Normal);
    EXPECT_GT(V["FormWidth"], Normal.width()) << "the form's bounds are the maximised ones";

    TTopForm Again;
    EXPECT_EQ(QRect(Again.pos(), Again.size()), Normal);
    Again.show();
    ASSERT_TRUE(WaitUntil([&] { return Exposed(Again); }));
    EXPECT_TRUE(Again.isMaximized());
    Again.showNormal();
    EXPECT_TRUE(WaitUntil([&] { return QRect(Again.pos(), Again.size()) == Normal; }))
        << "normal again at " << Again.x() << "," << Again.y() << " " << Again.width() << "x"
        << Again.height();
}

TEST_F(QVFormTest, AnMdiChildClosedMinimisedComesBackMinimisedAtItsPlace)
{
    auto* Child = CreateMDIChild<TTestOrganizerForm>(&Main);
    QMdiSubWindow* Sub = SubOf(Child);
    ASSERT_NE(Sub, nullptr);
    Sub->setGeometry(40, 30, 300, 220);
    Settle();
    Sub->showMinimized();
    Settle();
    Sub->move(200, 150);
    Settle();
    CloseChild(Child);
    ASSERT_TRUE(MDIChildren(&Main).isEmpty());

    auto V = Stored("TOrganizerForm");
    EXPECT_EQ(V["State"], 1);
    EXPECT_EQ(V["MinLeft"], 200);
    EXPECT_EQ(V["MinTop"], 150);
    EXPECT_EQ(V["NormalLeft"], 40);
    EXPECT_EQ(V["NormalTop"], 30);
    EXPECT_EQ(V["NormalRight"], 340);
    EXPECT_EQ(V["NormalBottom"], 250);

    auto* Again = ShowMDIChild<TTestOrganizerForm>(&Main);
    Settle();
    QMdiSubWindow* AgainSub = SubOf(Again);
    EXPECT_TRUE(AgainSub->isMinimized());
    EXPECT_EQ(AgainSub->pos(), QPoint(200, 150));
    AgainSub->showNormal();
    Settle();
    EXPECT_EQ(AgainSub->geometry(), QRect(40, 30, 300, 220));
}

TEST_F(QVFormTest, AnMdiChildClosedMaximisedComesBackMaximised)
{
    auto* Child = CreateMDIChild<TTestClaimForm>(&Main);
    SubOf(Child)->setGeometry(20, 10, 360, 260);
    Settle();
    SubOf(Child)->showMaximized();
    Settle();
    CloseChild(Child);
    EXPECT_EQ(Stored("TClaimForm")["State"], 2);

    auto* Again = CreateMDIChild<TTestClaimForm>(&Main);
    Settle();
    EXPECT_TRUE(SubOf(Again)->isMaximized());
    SubOf(Again)->showNormal();
    Settle();
    EXPECT_EQ(SubOf(Again)->geometry(), QRect(20, 10, 360, 260));
}

TEST_F(QVFormTest, AFormAddedToTheAreaAfterItsRestoreTakesThePlacement)
{
    StoreNormal("TOrganizerForm", QRect(50, 60, 280, 180), 0);
    auto* Form = new TTestOrganizerForm(&Main);
    QMdiSubWindow* Sub = Area()->addSubWindow(Form);
    Sub->show();
    Settle();
    EXPECT_EQ(Sub->geometry(), QRect(50, 60, 280, 180));
}

TEST_F(QVFormTest, ShowMdiChildBringsTheExistingChildForward)
{
    auto* Organizer = ShowMDIChild<TTestOrganizerForm>(&Main);
    auto* Claim = ShowMDIChild<TTestClaimForm>(&Main);
    Settle();
    EXPECT_EQ(MDIChildren(&Main), (QList<QWidget*>{Claim, Organizer}));

    SubOf(Organizer)->showMinimized();
    Settle();
    EXPECT_EQ(ShowMDIChild<TTestOrganizerForm>(&Main), Organizer);
    Settle();
    EXPECT_FALSE(SubOf(Organizer)->isMinimized());
    EXPECT_EQ(Area()->activeSubWindow(), SubOf(Organizer));
    EXPECT_EQ(MDIChildren(&Main).front(), Organizer);
    EXPECT_EQ(MDIChildren(&Main).size(), 2);

    SubOf(Claim)->showMaximized();
    Settle();
    EXPECT_EQ(ShowMDIChild<TTestClaimForm>(&Main), Claim);
    Settle();
    EXPECT_TRUE(SubOf(Claim)->isMaximized());
    EXPECT_EQ(Area()->activeSubWindow(), SubOf(Claim));
}

TEST_F(QVFormTest, AFormThatFailsToBeMadeLeavesNoEmptyChildBehind)
{
    EXPECT_THROW(ShowMDIChild<TFailingForm>(&Main), std::runtime_error);
    Settle();
    EXPECT_TRUE(Area()->subWindowList().isEmpty());
    QWidget NoArea;
    EXPECT_THROW(ShowMDIChild<TTestOrganizerForm>(&NoArea), std::runtime_error);
}

TEST_F(QVFormTest, FindMdiChildByClassOrBaseClass)
{
    EXPECT_EQ(FindMDIChild<TTestOrganizerForm>(&Main), nullptr);
    EXPECT_EQ(FindMDIChild(&Main, TTestOrganizerForm::staticMetaObject), nullptr);
    QWidget Plain;
    EXPECT_EQ(FindMDIChild(&Plain, TTestOrganizerForm::staticMetaObject), nullptr);
    EXPECT_TRUE(MDIChildren(&Plain).isEmpty());

    auto* Claim = CreateMDIChild<TTestClaimForm>(&Main);
    auto* Organizer = CreateMDIChild<TTestOrganizerForm>(&Main);
    Settle();
    EXPECT_EQ(FindMDIChild<TTestClaimForm>(&Main), Claim);
    EXPECT_EQ(FindMDIChild(&Main, TTestClaimForm::staticMetaObject), Claim);
    EXPECT_EQ(FindMDIChild(&Main, TTestOrganizerForm::staticMetaObject), Organizer);
    // A derived class counts; the frontmost child comes first.
    EXPECT_EQ(FindMDIChild(&Main, TPlacedForm::staticMetaObject), Organizer);
    EXPECT_EQ(FindMDIChild<TPlacedForm>(&Main), Organizer);
    Area()->setActiveSubWindow(SubOf(Claim));
    Settle();
    EXPECT_EQ(FindMDIChild<TPlacedForm>(&Main), Claim);
    EXPECT_EQ(FindMDIChild(Area(), TTestOrganizerForm::staticMetaObject), Organizer);
}

TEST_F(QVFormTest, AMissingStateFailsAfterTheSizeWasApplied)
{
    StoreNormal("TZoomForm", QRect(110, 90, 250, 150), 2);
    Edit("TZoomForm", [](TAppRegistry& Reg) {
        Reg.WriteInteger("FormLeft", 9999);  // never read back
        Reg.DeleteValue("State");
    });
    try {
        TTopForm Form;
        ADD_FAILURE() << "restored without a state";
    } catch (const ERegistryException& E) {
        EXPECT_EQ(E.Message(), "Failed to get data for 'State'");
    }
    EXPECT_FALSE(AppRegistry->KeyIsOpen());

    // What was applied stays applied.
    QWidget Probe;
    Probe.move(60, 40);
    Probe.resize(400, 300);
    try {
        RestoreFormPlacement(&Probe, "TZoomForm");
    } catch (const ERegistryException&) { }
    EXPECT_EQ(QRect(Probe.pos(), Probe.size()), QRect(110, 90, 250, 150));
    EXPECT_FALSE(Probe.isMaximized());
}

TEST_F(QVFormTest, AFailingFirstValueAppliesNothingAndAWrongTypeIsReported)
{
    StoreNormal("TZoomForm", QRect(110, 90, 250, 150), 0);
    Edit("TZoomForm", [](TAppRegistry& Reg) { Reg.DeleteValue("MaxTop"); });
    QWidget Probe;
    Probe.move(60, 40);
    Probe.resize(400, 300);
    try {
        RestoreFormPlacement(&Probe, "TZoomForm");
        ADD_FAILURE() << "no error";
    } catch (const ERegistryException& E) {
        EXPECT_EQ(E.Message(), "Failed to get data for 'MaxTop'");
    }
    EXPECT_EQ(QRect(Probe.pos(), Probe.size()), QRect(60, 40, 400, 300));

    StoreNormal("TZoomForm", QRect(110, 90, 250, 150), 0);
    Edit("TZoomForm", [](TAppRegistry& Reg) { Reg.WriteString("NormalTop", "90"); });
    try {
        RestoreFormPlacement(&Probe, "TZoomForm");
        ADD_FAILURE() << "no error";
    } catch (const ERegistryException& E) {
        EXPECT_EQ(E.Message(), "Invalid data type for 'NormalTop'");
    }
    EXPECT_EQ(Probe.pos(), QPoint(110, 40)) << "Left was applied, Top was not";
    EXPECT_FALSE(AppRegistry->KeyIsOpen());
}

TEST_F(QVFormTest, TheFormBoundsValuesAreNotNeeded)
{
    StoreNormal("TZoomForm", QRect(110, 90, 250, 150), 0);
    TTopForm Form;
    EXPECT_EQ(QRect(Form.pos(), Form.size()), QRect(110, 90, 250, 150));
}

TEST_F(QVFormTest, APlacementOffEveryScreenIsBroughtBack)
{
    const QRect Screen = QGuiApplication::primaryScreen()->availableGeometry();
    StoreNormal("TZoomForm", QRect(Screen.right() + 3000, Screen.bottom() + 2000, 250, 150), 0);
    {
        TTopForm Form;
        EXPECT_TRUE(Screen.contains(QRect(Form.pos(), Form.size()))) << Form.x() << "," << Form.y();
        EXPECT_EQ(Form.size(), QSize(250, 150));
    }
    // No size at all: the designed one.
    StoreNormal("TZoomForm", QRect(100, 100, 0, -20), 0);
    {
        TTopForm Form;
        EXPECT_EQ(Form.size(), QSize(400, 300));
    }
    // A window partly on the screen stays where it was put.
    StoreNormal("TZoomForm", QRect(-100, 20, 400, 300), 0);
    {
        TTopForm Form;
        EXPECT_EQ(Form.pos(), QPoint(-100, 20));
    }
    // An MDI child that would lie outside its frame's area.
    StoreNormal("TOrganizerForm", QRect(-2000, 5000, 200, 100), 0);
    auto* Child = CreateMDIChild<TTestOrganizerForm>(&Main);
    Settle();
    const QRect Viewport(QPoint(0, 0), Area()->viewport()->size());
    EXPECT_TRUE(Viewport.contains(SubOf(Child)->geometry().topLeft()))
        << SubOf(Child)->x() << "," << SubOf(Child)->y();
}

TEST_F(QVFormTest, AnUnopenableApplicationKeySkipsTheRegistryWork)
{
    // The user's registry folder cannot be made: nothing is stored, nothing raised.
    const QString Blocker = Folder.Path() + "/blocker";
    QFile File(Blocker);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.close();
    qputenv("STORMLEDGER_REGISTRY_DIR", QFile::encodeName(Blocker + "/sub"));
    {
        TTopForm Form;
        EXPECT_EQ(Form.pos(), QPoint(60, 40));
        Form.show();
        Settle();
    }
    EXPECT_FALSE(AppRegistry->KeyIsOpen());
    EXPECT_FALSE(QFile::exists(Blocker + "/sub"));
}

}  // namespace

int main(int argc, char** argv)
{
    // Listing the tests at build time runs without the test environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "QVFormTest.moc"

#include "DBUiFixture.h"

#include "UiTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>
#include <QVBoxLayout>

void TDBUiTest::SetUp()
{
    ASSERT_TRUE(Dir.isValid());
    QDir Root(Dir.path());
    ASSERT_TRUE(Root.mkdir("Local"));
    Local = std::make_unique<TDatabase>("Local");
    Local->SetParamValue("PATH", Root.filePath("Local"));
    Form = std::make_unique<QWidget>();
    Form->resize(600, 400);
    new QVBoxLayout(Form.get());  // owned by the form
    // Something else to take the focus, so that leaving a control is real.
    auto* Other = new QLineEdit(Form.get());
    Other->setObjectName("Other");
    Form->layout()->addWidget(Other);
}

void TDBUiTest::TearDown()
{
    Form.reset();
    Local.reset();
    Session.Reset();
}

void TDBUiTest::MakeTable(const QString& TableName,
                          const std::function<void(TFieldDefs&, TIndexDefs&)>& Define)
{
    TTable T;
    T.SetDatabaseName("Local");
    T.SetTableName(TableName);
    Define(T.FieldDefs(), T.IndexDefs());
    T.CreateTable();
}

void TDBUiTest::MakeClaims()
{
    MakeTable("Claim", [](TFieldDefs& F, TIndexDefs& I) {
        F.Add("ClaimId", ftInteger, 0, true);
        F.Add("Code", ftString, 5);
        F.Add("Name", ftString, 10);
        F.Add("Flag", ftBoolean);
        F.Add("Cause", ftInteger);
        F.Add("TypeId", ftInteger);
        F.Add("Notes", ftMemo, 240);
        F.Add("Stamp", ftDateTime);
        I.Add("", "ClaimId", ixPrimary | ixUnique);
    });
}

void TDBUiTest::MakeBig(int Rows)
{
    MakeTable("Big", [](TFieldDefs& F, TIndexDefs& I) {
        F.Add("Id", ftInteger, 0, true);
        F.Add("Name", ftString, 20);
        I.Add("", "Id", ixPrimary | ixUnique);
    });
    Local->StartTransaction();
    for (int From = 1; From <= Rows; From += 1000) {
        QStringList Values;
        for (int Id = From; Id < From + 1000 && Id <= Rows; ++Id)
            Values << QString("(%1,'Name %1')").arg(Id);
        Local->Execute("INSERT INTO Big (Id, Name) VALUES " + Values.join(','));
    }
    Local->Commit();
}

std::unique_ptr<TCountingTable> TDBUiTest::OpenTable(const QString& TableName)
{
    auto T = std::make_unique<TCountingTable>();
    T->SetDatabaseName("Local");
    T->SetTableName(TableName);
    T->Open();
    return T;
}

void TDBUiTest::Focus(QWidget& W)
{
    if (!Form->isVisible()) {
        Form->show();
        Form->activateWindow();
        WaitUntil([&] { return Form->isActiveWindow(); }, 1000);
    }
    W.setFocus(Qt::OtherFocusReason);
    WaitUntil([&] { return W.hasFocus() || W.isAncestorOf(QApplication::focusWidget()); }, 1000);
}

void TDBUiTest::Key(QWidget& W, int Key, Qt::KeyboardModifiers Mods, const QString& Text)
{
    QKeyEvent Press(QEvent::KeyPress, Key, Mods, Text);
    QApplication::sendEvent(&W, &Press);
    QKeyEvent Release(QEvent::KeyRelease, Key, Mods, Text);
    QApplication::sendEvent(&W, &Release);
}

void TDBUiTest::Type(QWidget& W, const QString& Text)
{
    for (QChar C : Text) {
        int Code = Qt::Key_unknown;
        if (C >= 'a' && C <= 'z')
            Code = Qt::Key_A + (C.unicode() - 'a');
        else if (C >= 'A' && C <= 'Z')
            Code = Qt::Key_A + (C.unicode() - 'A');
        else if (C >= '0' && C <= '9')
            Code = Qt::Key_0 + (C.unicode() - '0');
        else if (C == ' ')
            Code = Qt::Key_Space;
        Key(W, Code, Qt::NoModifier, QString(C));
    }
}

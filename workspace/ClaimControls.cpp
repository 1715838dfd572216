#include "workspace/ClaimControls.h"

#include "platform/ui/Action.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBCtrlGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBMemo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace claimui {

namespace {

class TResizeWatch : public QObject {
public:
    TResizeWatch(QWidget* Widget, std::function<void()> Handler)
        : QObject(Widget), FHandler(std::move(Handler))
    {
        Widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == parent() && Event->type() == QEvent::Resize)
            Guarded([this] { FHandler(); });
        return false;
    }

private:
    std::function<void()> FHandler;
};

}  // namespace

bool PaintLabelCopy(QPainter& Painter, QWidget& Control, const QRect& Target)
{
    auto* Label = qobject_cast<QLabel*>(&Control);
    if (!Label)
        return false;
    Painter.save();
    Painter.setFont(Label->font());
    Painter.setPen(Label->palette().color(Label->foregroundRole()));
    Painter.drawText(Target, int(Label->alignment()), Label->text());
    Painter.restore();
    return true;
}

void FocusFirstControl(QWidget* Page)
{
    for (QWidget* W = Page->nextInFocusChain(); W && W != Page; W = W->nextInFocusChain())
        if (Page->isAncestorOf(W) && (W->focusPolicy() & Qt::TabFocus) && W->isVisibleTo(Page)
            && W->isEnabled()) {
            W->setFocus(Qt::TabFocusReason);
            return;
        }
}

void FitGridToPage(QWidget* Page, QWidget* ToolBar, TDBCtrlGrid& Grid)
{
    const int Width = Page->width();
    const int BarHeight = ToolBar->sizeHint().height();
    ToolBar->setGeometry(0, 0, Width, BarHeight);
    Grid.setGeometry(0, BarHeight, Width, Grid.height());
    const int PanelHeight = Grid.PanelHeight();
    const int Rows = (Page->height() - Grid.y()) / PanelHeight;
    if (Rows > 0 && Rows != Grid.RowCount()) {
        Grid.resize(Width, Rows * PanelHeight);
        Grid.SetPanelHeight(PanelHeight);
        Grid.SetRowCount(Rows);
    }
}

void WatchResize(QWidget* Widget, std::function<void()> Handler)
{
    new TResizeWatch(Widget, std::move(Handler));  // owned by the widget
}

TDBEdit* Edit(QWidget* Parent, TDataSource* Source, const QString& Field, bool Upper)
{
    auto* E = new TDBEdit(Parent);  // owned by its page
    E->setObjectName(Field + QStringLiteral("DBEdit"));
    if (Upper)
        E->SetCharCase(ecUpperCase);
    E->SetDataField(Field);
    E->SetDataSource(Source);
    return E;
}

TDBCheckBox* Check(QWidget* Parent, TDataSource* Source, const QString& Caption, const QString& Field)
{
    auto* C = new TDBCheckBox(Caption, Parent);  // owned by its page
    C->setObjectName(Field + QStringLiteral("DBCheckBox"));
    C->SetDataField(Field);
    C->SetDataSource(Source);
    return C;
}

TDBMemo* Memo(QWidget* Parent, TDataSource* Source, const QString& Field)
{
    auto* M = new TDBMemo(Parent);  // owned by its page
    M->setObjectName(Field + QStringLiteral("DBMemo"));
    M->SetDataField(Field);
    M->SetDataSource(Source);
    return M;
}

TDBText* Text(QWidget* Parent, TDataSource* Source, const QString& Field, bool Bold)
{
    auto* T = new TDBText(Parent);  // owned by its page
    T->setObjectName(Field + QStringLiteral("DBText"));
    if (Bold) {
        QFont Font = T->font();
        Font.setBold(true);
        T->setFont(Font);
    }
    T->SetDataField(Field);
    T->SetDataSource(Source);
    return T;
}

TDBCtrlGrid* CtrlGrid(QWidget* Parent, const QString& Name, int PanelHeight, int Rows)
{
    auto* G = new TDBCtrlGrid(Parent);  // owned by its page
    G->setObjectName(Name);
    G->SetPanelHeight(PanelHeight);
    G->SetRowCount(Rows);
    return G;
}

TAction* MakeAction(QObject* Form, const char* Name, const QString& Caption, const QString& Hint, int Image)
{
    auto* A = new TAction(Form, Caption, Hint, Image);  // owned by the form
    A->setObjectName(QString::fromLatin1(Name));
    return A;
}

TDBLookupComboBox* Lookup(QWidget* Parent, TDataSource* Source, const QString& Name, TDataSource* List,
                          const QString& Key, const QString& ListField)
{
    auto* L = new TDBLookupComboBox(Parent);  // owned by its parent
    L->setObjectName(Name);
    L->SetListSource(List);
    L->SetKeyField(Key);
    L->SetListField(ListField);
    L->SetDataField(Key);
    L->SetDataSource(Source);
    return L;
}

QPushButton* TodayButton(QWidget* Parent, const QString& Name)
{
    auto* B = new QPushButton(QStringLiteral("Today"), Parent);  // owned by its page
    B->setObjectName(Name);
    B->setAutoDefault(false);
    return B;
}

TDBEdit* Row(QFormLayout* Form, QWidget* Parent, TDataSource* Source, const QString& Label,
             const QString& Field, bool Upper, QPushButton* Today)
{
    TDBEdit* E = Edit(Parent, Source, Field, Upper);
    if (!Today) {
        Form->addRow(Label, E);
        return E;
    }
    QWidget::setTabOrder(E, Today);
    auto* Line = new QHBoxLayout;
    Line->addWidget(E, 1);
    Line->addWidget(Today);
    Form->addRow(Label, Line);
    return E;
}

QHBoxLayout* TwoColumns(QLayout* Left, QLayout* Right)
{
    auto* Columns = new QHBoxLayout;
    Columns->addLayout(Left, 1);
    Columns->addSpacing(12);
    Columns->addLayout(Right, 1);
    return Columns;
}

}  // namespace claimui

#include "platform/ui/MDIFrame.h"

#include "platform/ui/Application.h"
#include "platform/ui/MDIChildWindow.h"
#include "platform/ui/Placement.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>

TMDIFrame::TMDIFrame(QWidget* Parent) : QMainWindow(Parent), FArea(new QMdiArea(this))
{
    setCentralWidget(FArea);
    TrackNormalBounds(this);
    connect(FArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* W) { SubWindowActivated(W); });
}

TMDIFrame::~TMDIFrame()
{
    // Children go first, while the frame is whole, as they may save their
    // placement or look at the frame when they are destroyed. No child is
    // activated on the way out.
    FArea->disconnect(this);
    QList<QPointer<QMdiSubWindow>> Subs;
    for (QMdiSubWindow* S : FArea->subWindowList())
        Subs.append(S);
    for (const QPointer<QMdiSubWindow>& S : Subs)
        delete S.data();
}

QRect TMDIFrame::NormalBounds() const
{
    return NormalBoundsOf(this);
}

void TMDIFrame::AfterConstruction()
{
    Guarded([this] { FormCreate(); });
}

QList<TForm*> TMDIFrame::MDIChildList() const
{
    QList<TForm*> Result;
    const QList<QMdiSubWindow*> Subs = FArea->subWindowList(QMdiArea::StackingOrder);
    for (auto It = Subs.rbegin(); It != Subs.rend(); ++It)
        if (auto* Child = qobject_cast<TForm*>((*It)->widget()))
            Result.append(Child);
    return Result;
}

int TMDIFrame::MDIChildCount() const
{
    return int(MDIChildList().size());
}

TForm* TMDIFrame::MDIChildren(int Index) const
{
    QList<TForm*> L = MDIChildList();
    return Index >= 0 && Index < L.size() ? L[Index] : nullptr;
}

TForm* TMDIFrame::ActiveMDIChild() const
{
    QMdiSubWindow* S = FArea->currentSubWindow();
    if (!S || qobject_cast<TMDIChildWindow*>(S) == nullptr || static_cast<TMDIChildWindow*>(S)->Destroying())
        return nullptr;
    return qobject_cast<TForm*>(S->widget());
}

void TMDIFrame::AddMenu(QMenu* Menu, int GroupIndex)
{
    FMenus.append({Menu, GroupIndex});
    MergeMenus();
}

void TMDIFrame::MergeMenus()
{
    QList<TMenuEntry> Merged;
    QList<TMenuEntry> ChildMenus;
    if (FActive && !FActive->Released())
        ChildMenus = FActive->Menus();
    auto ChildHasGroup = [&](int Group) {
        return std::any_of(ChildMenus.begin(), ChildMenus.end(),
                           [&](const TMenuEntry& E) { return E.Menu && E.GroupIndex == Group; });
    };
    for (const TMenuEntry& E : FMenus)
        if (E.Menu && !ChildHasGroup(E.GroupIndex))
            Merged.append(E);
    for (const TMenuEntry& E : ChildMenus)
        if (E.Menu)
            Merged.append(E);
    std::stable_sort(Merged.begin(), Merged.end(),
                     [](const TMenuEntry& A, const TMenuEntry& B) { return A.GroupIndex < B.GroupIndex; });
    QMenuBar* Bar = menuBar();
    for (QAction* A : Bar->actions())
        Bar->removeAction(A);
    for (const TMenuEntry& E : Merged)
        Bar->addAction(E.Menu->menuAction());
}

QList<QMenu*> TMDIFrame::MenuBarMenus() const
{
    QList<QMenu*> Result;
    for (QAction* A : menuBar()->actions())
        if (A->menu())
            Result.append(A->menu());
    return Result;
}

void TMDIFrame::ChildCreated(TForm* Child)
{
    // When a child goes, the menu bar loses its menus and the next child
    // (if any) becomes the active one.
    connect(Child, &QObject::destroyed, this, [this] {
        QTimer::singleShot(0, this, [this] {
            SubWindowActivated(nullptr);
            MergeMenus();
        });
    });
}

void TMDIFrame::SubWindowActivated(QMdiSubWindow* Window)
{
    // The area reports no active window while another top-level window
    // (a dialog, a message box) has the focus; the current child stays.
    if (!Window)
        Window = FArea->currentSubWindow();
    TForm* Child = nullptr;
    if (auto* Sub = qobject_cast<TMDIChildWindow*>(Window); Sub && !Sub->Destroying())
        Child = Sub->Child();
    if (Child != FActive) {
        FActive = Child;
        MergeMenus();
    }
    if (Child && Child != FLastActivated) {
        FLastActivated = Child;
        Child->DoActivate();
    }
}

bool TMDIFrame::CloseQuery()
{
    for (TForm* Child : MDIChildList())
        if (!Child->CloseQuery())
            return false;
    bool CanClose = true;
    return Guarded([&] { FormCloseQuery(CanClose); }) && CanClose;
}

void TMDIFrame::Close()
{
    if (!CloseQuery())
        return;
    TCloseAction Action = caHide;
    if (!Guarded([&] { FormClose(Action); }))
        return;
    if (Action == caNone)
        return;
    hide();
    if (Application().MainForm() == this)
        Application().Terminate();
}

void TMDIFrame::closeEvent(QCloseEvent* Event)
{
    Event->ignore();
    Guarded([this] { Close(); });
}

void TMDIFrame::showEvent(QShowEvent* Event)
{
    QMainWindow::showEvent(Event);
    if (!Event->spontaneous())
        Guarded([this] { FormShow(); });
}

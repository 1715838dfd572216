#include "platform/ui/DBControl.h"

#include "platform/db/DBDataSet.h"
#include "platform/db/DBField.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

// The link of one control: it hands the link's notifications to the
// control and gives the control the focus when its field asks for it (a
// required field left empty at Post).
class TDBControl::TLink : public TFieldDataLink {
public:
    explicit TLink(QWidget& W) : FWidget(&W) { }

protected:
    void FocusControl(TField* F) override
    {
        if (F && F == Field() && FWidget && FWidget->isVisible() && FWidget->isEnabled())
            FWidget->setFocus(Qt::OtherFocusReason);
    }

private:
    QPointer<QWidget> FWidget;
};

TDBControl::TDBControl(QWidget& Self) : FSelf(Self), FLink(std::make_unique<TLink>(Self))
{
    FLink->Control = &Self;
    FLink->OnDataChange = [this] { DataChange(); };
    FLink->OnEditingChange = [this] { EditingChange(); };
    FLink->OnActiveChange = [this] { EditingChange(); };
    FLink->OnUpdateData = [this] { UpdateData(); };
    FFocusWatch = QObject::connect(qApp, &QApplication::focusChanged, &Self,
                                   GuardedSlot([this](QWidget*, QWidget* Now) { FocusMoved(Now); }));
}

TDBControl::~TDBControl()
{
    // The control's own part is gone already: neither the link nor the
    // focus change of the widget's own teardown may call it.
    QObject::disconnect(FFocusWatch);
    FLink->OnDataChange = nullptr;
    FLink->OnEditingChange = nullptr;
    FLink->OnActiveChange = nullptr;
    FLink->OnUpdateData = nullptr;
    FLink->SetDataSource(nullptr);
}

TDataSource* TDBControl::DataSource() const
{
    return FLink->DataSource();
}

void TDBControl::SetDataSource(TDataSource* Value)
{
    FLink->SetDataSource(Value);
    DataChange();
    EditingChange();
}

QString TDBControl::DataField() const
{
    return FLink->FieldName();
}

void TDBControl::SetDataField(const QString& Value)
{
    FLink->SetFieldName(Value);
    EditingChange();
}

TField* TDBControl::Field() const
{
    return FLink->Field();
}

TFieldDataLink& TDBControl::DataLink() const
{
    return *FLink;
}

bool TDBControl::ReadOnly() const
{
    return FLink->ReadOnly();
}

void TDBControl::SetReadOnly(bool Value)
{
    FLink->SetReadOnly(Value);
    EditingChange();
}

bool TDBControl::BeginEdit()
{
    bool Ok = false;
    Guarded([&] { Ok = FLink->Edit(); });
    return Ok;
}

void TDBControl::Modified()
{
    FLink->SetModified();
}

bool TDBControl::ResetPending()
{
    const bool Had = FLink->Modified();
    FLink->Reset();
    return Had;
}

void TDBControl::FocusMoved(QWidget* Now)
{
    const bool Inside = Now && (Now == &FSelf || FSelf.isAncestorOf(Now));
    if (Inside) {
        if (!FEntered) {
            FEntered = true;
            if (OnEnter)
                OnEnter(FSelf);
            Entered();
        }
        return;
    }
    // Focus that goes to another window (a message box, another program)
    // leaves the control entered, as the form's active control stays.
    if (FEntered && !FExiting && Now && Now->window() == FSelf.window())
        DoExit();
}

void TDBControl::DoExit()
{
    FExiting = true;
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } Done{FExiting};
    try {
        FLink->UpdateRecord();
    } catch (...) {
        // The value is refused: the focus stays here, then the error.
        const std::exception_ptr Error = std::current_exception();
        FSelf.setFocus(Qt::OtherFocusReason);
        ExitRefused();
        Application().HandleException(Error);
        return;
    }
    FEntered = false;
    Exited();
    if (OnExit)
        OnExit(FSelf);
}

QString TDBControl::CopyText() const
{
    TField* F = Field();
    return F ? F->DisplayText() : QString();
}

void TDBControl::PaintCopy(QPainter& Painter, const QRect& Target) const
{
    try {
        PaintBox(Painter, Target, CopyText(), false);
    } catch (...) { }
}

void TDBControl::PaintBox(QPainter& Painter, const QRect& Target, const QString& Text, bool WordWrap) const
{
    Painter.save();
    QStyleOptionFrame Frame;
    Frame.initFrom(&FSelf);
    Frame.rect = Target;
    Frame.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    Frame.lineWidth = FSelf.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &Frame, &FSelf);
    Frame.midLineWidth = 0;
    FSelf.style()->drawPrimitive(QStyle::PE_PanelLineEdit, &Frame, &Painter, &FSelf);
    Painter.setFont(FSelf.font());
    Painter.setPen(FSelf.palette().color(QPalette::Text));
    const QRect Inner = Target.adjusted(4, 2, -4, -2);
    Painter.setClipRect(Inner);
    const int Flags = WordWrap ? (Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap)
                               : (Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
    Painter.drawText(Inner, Flags, Text);
    Painter.restore();
}

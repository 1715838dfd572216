#pragma once

#include "platform/db/DBDataSource.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QPainter;
class QRect;

// What every control that shows one field of a data source has: the data
// source and field, the field data link, read-only, the enter and exit
// events, and the class library's editing cycle: a keystroke asks the link
// to edit (AutoEdit), leaving the control hands its value to the field
// (a refused value keeps the focus in the control and is reported), Esc
// drops the pending change.
class TDBControl {
public:
    explicit TDBControl(QWidget& Self);
    virtual ~TDBControl();
    TDBControl(const TDBControl&) = delete;
    TDBControl& operator=(const TDBControl&) = delete;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* Value);
    QString DataField() const;
    void SetDataField(const QString& Value);
    TField* Field() const;
    TFieldDataLink& DataLink() const;
    bool ReadOnly() const;
    void SetReadOnly(bool Value);
    QWidget& Control() const { return FSelf; }

    // The focus came into the control from another control of its window,
    // and went from it to another one. Sender is the control.
    std::function<void(QWidget& Sender)> OnEnter;
    std::function<void(QWidget& Sender)> OnExit;

    // For a control grid: paints the control into Target as it shows the
    // field's present value (the grid shows the row there). Never raises.
    virtual void PaintCopy(QPainter& Painter, const QRect& Target) const;

protected:
    // Shows the field's value (or nothing without a field).
    virtual void DataChange() = 0;
    // Hands the shown value to the field.
    virtual void UpdateData() { }
    // The link's editing state or field changed.
    virtual void EditingChange() { }
    // After OnEnter / after a successful exit.
    virtual void Entered() { }
    virtual void Exited() { }
    // The exit was refused: the focus is back, before the error is shown.
    virtual void ExitRefused() { }
    // The text that a painted copy shows.
    virtual QString CopyText() const;

    // Asks the link to edit (the data set goes into Edit when the data
    // source's AutoEdit allows); an error is shown. True when the control
    // may change the value now.
    bool BeginEdit();
    // The user changed the shown value.
    void Modified();
    // Esc: drops a pending change; true when there was one.
    bool ResetPending();
    bool IsEntered() const { return FEntered; }
    // Paints a framed box with Text, as an edit box of the copy.
    void PaintBox(QPainter& Painter, const QRect& Target, const QString& Text, bool WordWrap) const;

private:
    class TLink;
    void FocusMoved(QWidget* Now);
    void DoExit();

    QWidget& FSelf;
    std::unique_ptr<TLink> FLink;
    QMetaObject::Connection FFocusWatch;
    bool FEntered = false;
    bool FExiting = false;
};

#pragma once

#include "platform/db/DBDataSource.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>

// Small data-aware controls for the dialogs of this folder: each shows one
// field of its data source's current record, puts the record into edit
// mode when the user changes it, and hands its value over when the record
// is posted.

// An edit box. With UpperCase, typed letters become capitals. The value is
// handed to the field when the box is left, so a number the field refuses
// is reported there.
class TFieldLineEdit : public QLineEdit
{
public:
    TFieldLineEdit(QWidget *Parent, TDataSource *Source, const QString &FieldName, bool UpperCase = false);
    ~TFieldLineEdit() override;

    TFieldDataLink &Link() { return FLink; }
    // How the field's value is shown and how the typed text is stored;
    // the defaults are the field's text.
    std::function<QString(TField &)> OnGetText;
    std::function<void(TField &, const QString &)> OnSetText;

private:
    void ShowField();
    void UserEdited(const QString &Text);
    void Leave();

    TFieldDataLink FLink;
    bool FUpperCase;
    bool FShowing = false;
};

class TFieldCheckBox : public QCheckBox
{
public:
    TFieldCheckBox(const QString &Caption, QWidget *Parent, TDataSource *Source, const QString &FieldName);
    ~TFieldCheckBox() override;

private:
    TFieldDataLink FLink;
    bool FShowing = false;
};

class TFieldMemo : public QPlainTextEdit
{
public:
    TFieldMemo(QWidget *Parent, TDataSource *Source, const QString &FieldName);
    ~TFieldMemo() override;

private:
    TFieldDataLink FLink;
    bool FShowing = false;
};

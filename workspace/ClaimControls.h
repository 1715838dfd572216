#pragma once

#include "platform/ui/DBEdit.h"

#include <QString>
#include <functional>
#include <vector>

class QCheckBox;
class QObject;
class TAction;
class QFormLayout;
class QGridLayout;
class QHBoxLayout;
class QLayout;
class QLabel;
class QPainter;
class QPushButton;
class QRect;
class QWidget;
class TDataSource;
class TDBCheckBox;
class TDBCtrlGrid;
class TDBLookupComboBox;
class TDBMemo;
class TDBText;

// Small builders for the pages and dialogs of the claim window and the
// preferences: each control is named after its field and bound to it.
namespace claimui {

TDBEdit* Edit(QWidget* Parent, TDataSource* Source, const QString& Field, bool Upper = false);
TDBCheckBox* Check(QWidget* Parent, TDataSource* Source, const QString& Caption, const QString& Field);
TDBMemo* Memo(QWidget* Parent, TDataSource* Source, const QString& Field);
// Bold for the numbers of a grid's rows.
TDBText* Text(QWidget* Parent, TDataSource* Source, const QString& Field, bool Bold = false);
// A control grid showing Rows panels PanelHeight high; its controls go on Panel().
TDBCtrlGrid* CtrlGrid(QWidget* Parent, const QString& Name, int PanelHeight, int Rows);
// An action owned by Form, named Name.
TAction* MakeAction(QObject* Form, const char* Name, const QString& Caption, const QString& Hint, int Image);
// A look-up box for the key field Key: it lists ListField of the rows of
// List and stores the chosen row's Key.
TDBLookupComboBox* Lookup(QWidget* Parent, TDataSource* Source, const QString& Name, TDataSource* List,
                          const QString& Key, const QString& ListField);
// A "Today" button.
QPushButton* TodayButton(QWidget* Parent, const QString& Name);
// A labelled edit box on a form layout; with Today, the button stands beside it.
TDBEdit* Row(QFormLayout* Form, QWidget* Parent, TDataSource* Source, const QString& Label,
             const QString& Field, bool Upper = false, QPushButton* Today = nullptr);
// Two columns of a page side by side, each taking half of the width.
QHBoxLayout* TwoColumns(QLayout* Left, QLayout* Right);

}  // namespace claimui

namespace claimui {

// For a control grid's OnPaintControl: paints a label of the panel as it
// shows its text on the rows that are not current; false for other widgets.
bool PaintLabelCopy(QPainter& Painter, QWidget& Control, const QRect& Target);

// Gives the focus to the first control of Page that takes it by the Tab key.
void FocusFirstControl(QWidget* Page);

// Lays out a list page: the tool bar across its top, the grid below it
// showing as many whole rows as the page has room for.
void FitGridToPage(QWidget* Page, QWidget* ToolBar, TDBCtrlGrid& Grid);

// Runs Handler after every change of Widget's size.
void WatchResize(QWidget* Widget, std::function<void()> Handler);

// The claim fields from which billing amounts and payment totals are worked out.
const std::vector<const char*>& BillingSourceFields();

}  // namespace claimui

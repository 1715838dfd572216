#pragma once

#include "platform/db/DBTypes.h"
#include "platform/ui/Form.h"

#include <memory>

class QComboBox;
class QLabel;
class QTabWidget;
class QTimer;
class TAction;
class TDataSet;
class TDataSource;
class TField;
class TDBGrid;
class TTable;
class TToolBar;
class TToolButton;

// The views of the organizer, by their place in the list.
enum TOrganizerView {
    ovAllClaims = 0,
    ovOpenClaims = 1,
    ovNoContact = 2,
    ovNoAppointment = 3,
    ovStatusDue = 4,
    ovClosedClaims = 5,
    ovNewClaims = 6
};

// Days until the next status report of an open claim: 25 days after its
// last status date (or its assignment), never below 0. Day numbers as the
// tables keep them; whole days are their truncation toward zero.
qint64 OrganizerDaysTillStatus(double Base, double Today);
// Whether an open claim with that base date is in "Open Claims (Status Due)".
bool OrganizerStatusDue(double Base, double Today);

// The organizer: every claim of "Shared" as a list, narrowed to one of
// seven views, with the alarm that blinks while status reports are due.
class TOrganizerForm : public TForm {
    Q_OBJECT

public:
    explicit TOrganizerForm(QWidget* Owner);
    ~TOrganizerForm() override;

    std::unique_ptr<TTable> ClaimTable;
    std::unique_ptr<TDataSource> ClaimDataSource;
    QTabWidget* PageControl1 = nullptr;
    TToolBar* ToolBar1 = nullptr;
    QComboBox* ViewComboBox = nullptr;
    TDBGrid* ClaimDBGrid = nullptr;
    QTimer* AnimateTimer = nullptr;

    TAction* ClaimNewAction = nullptr;
    TAction* ClaimOpenAction = nullptr;
    TAction* ClaimDeleteAction = nullptr;
    TAction* FindAction = nullptr;
    TAction* FindAgainAction = nullptr;
    TAction* ExportAction = nullptr;
    TAction* ImportAction = nullptr;
    TAction* SynchronizeAction = nullptr;
    TAction* MapExportAction = nullptr;
    TToolButton* ClaimNewBtn = nullptr;
    TToolButton* ClaimOpenBtn = nullptr;
    TToolButton* ClaimDeleteBtn = nullptr;
    TToolButton* FindClaimBtn = nullptr;
    TToolButton* FindNextClaimBtn = nullptr;
    TToolButton* AlarmBtn = nullptr;
    QMenu* ClaimMenu = nullptr;
    QMenu* ReportsMenu = nullptr;
    QMenu* MapMenu = nullptr;

    // Find (used by the commands).
    TField* FFindField = nullptr;
    QString FFindValue;
    bool FFindRestart = true;

    void ViewComboBoxClick();
    void AnimateTimerTimer();
    void AlarmBtnClick();
    void ClaimTableCalcFields(TDataSet& DataSet);
    void ClaimTableFilterRecord(TDataSet& DataSet, bool& Accept);

    // The commands of the list.
    void ClaimNewActionExecute();
    void ClaimOpenActionExecute();
    void ClaimOpenActionUpdate();
    void ClaimDeleteActionExecute();
    void ClaimDeleteActionUpdate();
    void FindActionExecute();
    void FindAgainActionExecute();
    void FindAgainActionUpdate();
    // Moves the list to the next row whose field FFindField shows FFindValue.
    bool FindNextMatch();
    void ExportActionExecute();
    void ImportActionExecute();
    void SynchronizeActionExecute();
    void MapExportActionExecute();
    void InitialEventReserves1Click();
    void ProgressReport1Click();
    void Appointments1Click();
    void ClaimDBGridDblClick();

protected:
    void FormCreate() override;
    void FormActivate() override;
    void FormClose(TCloseAction& Action) override;
    void FormDestroy();

private:
    void DefineFields();
    void BuildWindow();
    void BuildActions();
    void FitColumns();
    // The row of the last match and where it stood: when it has gone, the
    // next search starts with the row now in its place.
    TBookmark FFindAt;
    int FFindAtRecNo = 0;
    bool FDestroyed = false;
    bool FFreshlyOpened = false;
};

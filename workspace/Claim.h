#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/MDIFrame.h"

#include <QVariant>
#include <memory>

class QGroupBox;
class QPushButton;
class QTabWidget;
class QWidget;
class TAction;
class TDataSet;
class TDataSource;
class TDBCtrlGrid;
class TDBEdit;
class TDBGrid;
class TDBMemo;
class TField;
class TTable;
class TToolBar;
class TToolButton;

// The claim window: one claim of "Shared" edited in its working copy in
// "Local". Opening copies the claim in, saving copies it back, closing
// deletes the working copy; FModified drives "&Save" and the close question.
class TClaimForm : public TForm {
    Q_OBJECT

public:
    explicit TClaimForm(QWidget* Owner);
    ~TClaimForm() override;

    // --- tables and data sources
    std::unique_ptr<TTable> ClaimTable;
    std::unique_ptr<TTable> ContactTable;
    std::unique_ptr<TTable> CLocTable;
    std::unique_ptr<TTable> ActivityTable;
    std::unique_ptr<TTable> PhotoTable;
    std::unique_ptr<TTable> AttachmentTable;
    std::unique_ptr<TTable> AppTable;
    std::unique_ptr<TTable> ContactTypeTable;
    std::unique_ptr<TTable> CLocTypeTable;
    std::unique_ptr<TTable> ActivityTypeTable;
    std::unique_ptr<TDataSource> ClaimDataSource;
    std::unique_ptr<TDataSource> ContactDataSource;
    std::unique_ptr<TDataSource> CLocDataSource;
    std::unique_ptr<TDataSource> ActivityDataSource;
    std::unique_ptr<TDataSource> PhotoDataSource;
    std::unique_ptr<TDataSource> AttachmentDataSource;
    std::unique_ptr<TDataSource> DataSource1;

    // --- the pages, in their order on the page control
    QTabWidget* PageControl = nullptr;
    QWidget* AssignmentTab = nullptr;
    QWidget* ActivityTab = nullptr;
    QWidget* AttachmentTab = nullptr;
    QWidget* ClosingTab = nullptr;
    QWidget* BillingTab = nullptr;
    QWidget* ContactTab = nullptr;
    QWidget* DiagramTab = nullptr;
    QWidget* EstimateTab = nullptr;
    QWidget* PhotoTab = nullptr;
    QWidget* PolicyTab = nullptr;
    QWidget* ProgressTab = nullptr;
    QWidget* SubrogationTab = nullptr;
    QWidget* ValuationTab = nullptr;
    QTabWidget* ProgressPageControl = nullptr;
    QWidget* ReserveTab = nullptr;
    QWidget* StatusTab = nullptr;
    QWidget* AdvanceTab = nullptr;
    QWidget* ProofTab = nullptr;
    QWidget* RCProofTab = nullptr;

    // --- menu and commands
    QMenu* ClaimMenu = nullptr;
    TAction* ClaimSaveAction = nullptr;

    // --- the working copy
    bool FModified = false;
    // Set once the working copy is gone; the organizer reads it after
    // asking the window to close.
    bool FReleased = false;

    void OpenClaim(int ClaimId);
    void NewClaim();
    void SaveClaim();
    void PostAll();
    void RefreshAll();
    void ReleaseClaim();

    void ClaimDataSourceStateChange();
    void ActivityDataSourceStateChange();
    void PhotoDataSourceStateChange();
    void AttachmentDataSourceStateChange();
    void ClaimSaveActionUpdate();
    void ClaimSaveActionExecute();

    // --- claim row rules
    QPushButton* AssignedTodayBtn = nullptr;
    QPushButton* ContactedTodayBtn = nullptr;
    QPushButton* InspectedTodayBtn = nullptr;
    QPushButton* DateClosedTodayBtn = nullptr;
    QPushButton* ReserveTodayBtn = nullptr;
    QPushButton* StatusTodayBtn = nullptr;
    QPushButton* AdvanceTodayButton = nullptr;

    void ClaimTableNewRecord(TDataSet& DataSet);
    void ClaimTableBeforeEdit(TDataSet& DataSet);
    void ClaimTableBeforePost(TDataSet& DataSet);
    void ValidateDateTime(TField& Sender);
    void ClaimTableReservesValidate(TField& Sender);
    // 0 for a well-formed reserves text, else the position (from 1) where
    // it goes wrong.
    static int ParseReserves(const QString& Text);
    void AssignedTodayBtnClick();
    void ContactedTodayBtnClick();
    void InspectedTodayBtnClick();
    void DateClosedTodayBtnClick();
    void ReserveTodayBtnClick();
    void StatusTodayBtnClick();
    void AdvanceTodayButtonClick();

    // --- billing and totals
    QPushButton* PhotosBtn = nullptr;

    void ClaimTableCompanyBillingChange(TField& Sender);
    void ClaimTablePhotosChange(TField& Sender);
    void ClaimTableMileageChange(TField& Sender);
    void ClaimTableMileageDeductionChange(TField& Sender);
    void ClaimTableMileageRateChange(TField& Sender);
    void ClaimTableCalcFields(TDataSet& DataSet);
    void PhotosBtnClick();

    // --- activity log
    TToolBar* ActivityToolBar = nullptr;
    TToolButton* NewActivityBtn = nullptr;
    TToolButton* DeleteActivityBtn = nullptr;
    TAction* ActivityNewAction = nullptr;
    TAction* ActivityDeleteAction = nullptr;
    TDBCtrlGrid* ActivityDBCtrlGrid = nullptr;
    TDBEdit* ActivityDateTimeDBEdit = nullptr;
    TDBMemo* ActivityDescriptionDBMemo = nullptr;

    void ActivityTableNewRecord(TDataSet& DataSet);
    void ActivityTableBeforeEdit(TDataSet& DataSet);
    void ActivityTableBeforePost(TDataSet& DataSet);
    void ActivityNewActionExecute();
    void ActivityNewActionUpdate();
    void ActivityDeleteActionExecute();
    void ActivityDeleteActionUpdate();
    void ActivityTabResize();
    // The enter handler of the detail controls of the activity, photo and
    // attachment pages.
    void PhotoTakenByDBComboBoxEnter(QWidget& Sender);

    // --- contacts
    TToolButton* NewContactBtn = nullptr;
    TToolButton* EditContactBtn = nullptr;
    TToolButton* DeleteContactBtn = nullptr;
    TDBGrid* ContactDBGrid = nullptr;
    TToolButton* NewContactLocationBtn = nullptr;
    TToolButton* EditContactLocationBtn = nullptr;
    TToolButton* DeleteContactLocationBtn = nullptr;
    TDBGrid* ContactLocationDBGrid = nullptr;
    QWidget* ContactSummaryPanel = nullptr;

    void NewContactBtnClick();
    void EditContactBtnClick();
    void DeleteContactBtnClick();
    void NewContactLocationBtnClick();
    void EditContactLocationBtnClick();
    void DeleteContactLocationBtnClick();
    void ContactDataSourceDataChange();
    void CLocDataSourceDataChange();
    void ContactDBGridDblClick();
    void ContactLocationDBGridDblClick();

    // Photo page
    // Builds the photo page into PhotoTab and sets PhotoTable's fields;
    // runs before the tables open.
    void BuildPhotoPage();
    TToolBar* PhotoToolBar = nullptr;
    TToolButton* NewPhotoBtn = nullptr;
    TToolButton* DeletePhotoBtn = nullptr;
    TToolButton* UpPhotoBtn = nullptr;
    TToolButton* DownPhotoBtn = nullptr;
    TToolButton* PhotoExportBtn = nullptr;
    TToolButton* ToolButton1 = nullptr;
    TAction* PhotoNewAction = nullptr;
    TAction* PhotoDeleteAction = nullptr;
    TAction* PhotoMoveUpAction = nullptr;
    TAction* PhotoMoveDownAction = nullptr;
    TAction* PhotoExportAction = nullptr;
    TAction* PhotoZoomAction = nullptr;
    TDBCtrlGrid* PhotoDBCtrlGrid = nullptr;
    class TDBText* PhotoOrderDBText = nullptr;
    class TQVDBImage* PhotoQVDBImage = nullptr;
    TDBMemo* PhotoDescriptionDBMemo = nullptr;
    class TDBComboBox* PhotoTakenByDBComboBox = nullptr;
    TDBEdit* PhotoDateTimeDBEdit = nullptr;
    // The file dialogs are made with the page; shared so that this header
    // needs only their names.
    std::shared_ptr<class TOpenPictureDialog> OpenPictureDialog1;
    std::shared_ptr<class TSaveDialog> SaveDialog1;  // shared with the attachment page
    // Ids drawn ahead, in one commit, for the photo files being added.
    QList<int> FNewPhotoIds;

    void PhotoTableNewRecord(TDataSet& DataSet);
    void PhotoTableBeforeDelete(TDataSet& DataSet);
    void PhotoTabResize();
    void PhotoNewActionExecute();
    void PhotoNewActionUpdate();
    void PhotoDeleteActionExecute();
    void PhotoDeleteActionUpdate();
    void PhotoMoveUpActionExecute();
    void PhotoMoveUpActionUpdate();
    void PhotoMoveDownActionExecute();
    void PhotoMoveDownActionUpdate();
    void PhotoExportActionExecute();
    void PhotoExportActionUpdate();
    void PhotoZoomActionExecute();
    void PhotoZoomActionUpdate();

    // Attachment page
    // Builds the attachment page into AttachmentTab and sets
    // AttachmentTable's fields; runs before the tables open.
    void BuildAttachmentPage();
    TToolBar* AttachmentToolBar = nullptr;
    TToolButton* AttachmentNewBtn = nullptr;
    TToolButton* AttachmentDeleteBtn = nullptr;
    TToolButton* AttachmentUpBtn = nullptr;
    TToolButton* AttachmentDownBtn = nullptr;
    TToolButton* AttachmentExportBtn = nullptr;
    TToolButton* AttachmentPrintBtn = nullptr;
    TToolButton* AttachmentOpenBtn = nullptr;
    TAction* AttachmentNewAction = nullptr;
    TAction* AttachmentDeleteAction = nullptr;
    TAction* AttachmentMoveUpAction = nullptr;
    TAction* AttachmentMoveDownAction = nullptr;
    TAction* AttachmentExportAction = nullptr;
    TAction* AttachmentPrintAction = nullptr;
    TAction* AttachmentOpenAction = nullptr;
    TDBCtrlGrid* AttachmentDBCtrlGrid = nullptr;
    class TDBText* AttachmentOrderDBText = nullptr;
    TDBMemo* AttachmentDescriptionDBMemo = nullptr;
    TDBEdit* AttachmentFilenameDBEdit = nullptr;
    class TDBText* AttachmentDateTimeDBText = nullptr;
    std::shared_ptr<class TOpenDialog> OpenDialog1;
    // The full name the extraction in progress writes its member under.
    QString FUnzipTarget;

    void AttachmentTableNewRecord(TDataSet& DataSet);
    void AttachmentTableBeforeDelete(TDataSet& DataSet);
    void AttachmentTabResize();
    void AttachmentNewActionExecute();
    void AttachmentNewActionUpdate();
    void AttachmentDeleteActionExecute();
    void AttachmentDeleteActionUpdate();
    void AttachmentMoveUpActionExecute();
    void AttachmentMoveUpActionUpdate();
    void AttachmentMoveDownActionExecute();
    void AttachmentMoveDownActionUpdate();
    void AttachmentExportActionExecute();
    void AttachmentExportActionUpdate();
    void AttachmentOpenActionExecute();
    void AttachmentOpenActionUpdate();
    void AttachmentPrintActionExecute();
    void AttachmentPrintActionUpdate();
    // Zips one file into a new temporary archive, whose name it returns;
    // the caller deletes it.
    void CompressFile(const QString& FileName, QString& ZipName);
    // Writes the one member of the archive as the file TargetName.
    void DecompressFile(const QString& ZipName, const QString& TargetName);
    void UnzipRenameCallback(struct TUnzipRenameRecord& Rename);

    // Reports menu
    void BuildReportsMenu();
    QMenu* ReportsMenu = nullptr;
    void Billing1Click();
    void Activity1Click();
    void Advance1Click();
    void Reserve1Click();
    void Proof1Click();
    void RCProof1Click();
    void Diagram1Click();
    void PhotoSheet1Click();
    void Status1Click();

    // Estimate page
    void BuildEstimatePage();
    QPushButton* BCSBtn = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    void BCSBtnClick();
    void Button1Click();
    void Button2Click();

protected:
    void FormCreate() override;
    void FormActivate() override;
    void FormCloseQuery(bool& CanClose) override;
    void FormClose(TCloseAction& Action) override;
    void FormDestroy();

private:
    void DefineFields();
    void BuildActions();
    void BuildPages();
    void BuildAssignmentPage();
    void BuildClosingPage();
    void BuildBillingPage();
    void BuildPolicyPage();
    void BuildProgressPage();
    void BuildSubrogationPage();
    void BuildActivityPage();
    void BuildContactPage();
    QGroupBox* BuildPaymentGrid(QWidget* Parent, const QString& Prefix, const QString& Caption);
    void TodayInto(const QString& FieldName, bool WithTime);
    void ComputeMileageBilling();
    int CurrentClaimId() const;

    // The tracked values as the claim row held them when last remembered.
    QVariant FDateTimeInspected, FDateTimeContacted, FInitialReserve, FReserves, FDateTimeAppointment;
    // The activity entry as it entered editing.
    QVariant FActivityDateTime, FActivityDescription;
    bool FDestroyed = false;
    // The claim the close releases, taken before its unposted row is dropped.
    int FClosingClaimId = -1;
};

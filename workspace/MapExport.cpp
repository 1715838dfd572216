#include "workspace/MapExport.h"

#include "lib/QVAppReg.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBDateTimePicker.h"
#include "platform/ui/FileDialogs.h"

#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString MapExportKey = QStringLiteral("MapExport");
const QString LastDirValue = QStringLiteral("LastDir");
const QString DefaultFileName = QStringLiteral("ClaimAddresses.txt");

}  // namespace

TMapExportForm::TMapExportForm(QWidget* Owner) : TDialogForm(Owner)
{
    setObjectName(QStringLiteral("MapExportForm"));
    SetCaption(QStringLiteral("Export to Map"));

    GroupBox1 = new QGroupBox(QStringLiteral("Export to Map"), this);  // owned by the dialog
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    SelectedRadioButton = new QRadioButton(QStringLiteral("Selected Claims"), GroupBox1);
    SelectedRadioButton->setObjectName(QStringLiteral("SelectedRadioButton"));
    SelectedRadioButton->setChecked(true);
    AppointmentsRadioButton = new QRadioButton(QStringLiteral("Appointments for date"), GroupBox1);
    AppointmentsRadioButton->setObjectName(QStringLiteral("AppointmentsRadioButton"));
    DateTimePicker = new QDateEdit(GroupBox1);
    DateTimePicker->setObjectName(QStringLiteral("DateTimePicker"));
    DateTimePicker->setCalendarPopup(true);
    DateTimePicker->setDisplayFormat(ShortDatePickerFormat());
    auto* Modes = new QGridLayout(GroupBox1);
    Modes->addWidget(SelectedRadioButton, 0, 0);
    Modes->addWidget(AppointmentsRadioButton, 1, 0);
    Modes->addWidget(DateTimePicker, 1, 1);
    Modes->setColumnStretch(2, 1);

    auto* FilenameLabel = new QLabel(QStringLiteral("Filename"), this);
    FilenameLabel->setObjectName(QStringLiteral("Label1"));
    FilenameEdit = new QLineEdit(this);
    FilenameEdit->setObjectName(QStringLiteral("FilenameEdit"));
    FilenameEdit->setMinimumWidth(320);
    FilenameLabel->setBuddy(FilenameEdit);
    FilenameBtn = new QPushButton(QStringLiteral("..."), this);
    FilenameBtn->setObjectName(QStringLiteral("FilenameBtn"));
    FilenameBtn->setAutoDefault(false);
    FilenameBtn->setFixedWidth(FilenameBtn->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    connect(FilenameBtn, &QPushButton::clicked, this, GuardedSlot([this] { FilenameBtnClick(); }));
    auto* FileRow = new QHBoxLayout;
    FileRow->addWidget(FilenameEdit, 1);
    FileRow->addWidget(FilenameBtn);

    auto* Buttons = OkCancelButtons(OKBtn, CancelBtn, QStringLiteral("OKBtn"));

    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(GroupBox1);
    Layout->addSpacing(4);
    Layout->addWidget(FilenameLabel);
    Layout->addLayout(FileRow);
    Layout->addSpacing(8);
    Layout->addLayout(Buttons);
    setFixedSize(sizeHint());
}

void TMapExportForm::FormCreate()
{
    const QDateTime Now = TClock::Instance().Now();
    DateTimePicker->setDate(Now.date());
    FPickedTime = Now.time();
    {
        TRegKeyCloser Closer(*AppRegistry);
        if (AppRegistry->OpenAppKey(MapExportKey, false, true))
            FilenameEdit->setText(AppRegistry->ReadString(LastDirValue) + DefaultFileName);
    }
    CenterOnScreen();
}

void TMapExportForm::FormShow()
{
    SelectedRadioButton->setFocus();
}

double TMapExportForm::PickedDateTime() const
{
    return DateTimeToValue(QDateTime(DateTimePicker->date(), FPickedTime));
}

void TMapExportForm::FilenameBtnClick()
{
    TSaveDialog Dialog(this);
    Dialog.FileName = FilenameEdit->text();
    // The folder part of the name as typed; a bare name gives none.
    const qsizetype Slash = Dialog.FileName.lastIndexOf(QDir::separator());
    Dialog.InitialDir = Slash < 0 ? QString() : Dialog.FileName.left(Slash + 1);
    Dialog.DefaultExt = QStringLiteral("txt");
    Dialog.Filter = QStringLiteral("Text Files (*.txt)|*.txt");
    if (!Dialog.Execute())
        return;
    FilenameEdit->setText(Dialog.FileName);
    QString Folder = QDir::toNativeSeparators(QFileInfo(Dialog.FileName).absolutePath());
    if (!Folder.endsWith(QDir::separator()))
        Folder += QDir::separator();
    TRegKeyCloser Closer(*AppRegistry);
    if (AppRegistry->OpenAppKey(MapExportKey, true, true))
        AppRegistry->WriteString(LastDirValue, Folder);
}

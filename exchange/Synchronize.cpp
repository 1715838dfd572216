#include "exchange/Synchronize.h"

#include "platform/db/DBField.h"
#include "platform/db/DBTable.h"
#include "platform/ftp/FTPClient.h"
#include "platform/ui/Application.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <random>

namespace {

// A seed from the system's random source, once per dialog: two uploads in
// the same clock tick must not draw the same name.
std::function<quint32()> SeededDraw()
{
    auto Engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [Engine] { return std::uniform_int_distribution<quint32>(0, 99999999)(*Engine); };
}

}  // namespace

void SetBarMaximum(QProgressBar* Bar, qint64 Maximum)
{
    // Qt shows a bar whose range is empty as busy.
    const int Wanted = int(std::clamp<qint64>(Maximum, 1, std::numeric_limits<int>::max()));
    if (Bar->maximum() != Wanted)
        Bar->setMaximum(Wanted);
}

TSynchronizeForm::TSynchronizeForm(QWidget* Owner)
    : TDialogForm(Owner), FTP(std::make_unique<TFTPClient>()), AppTable(std::make_unique<TTable>()),
      RandomNumber(SeededDraw())
{
    setObjectName(QStringLiteral("SynchronizeForm"));
    SetCaption(QStringLiteral("Synchronize"));
    AppTable->Name = QStringLiteral("AppTable");
    AppTable->SetDatabaseName(QStringLiteral("Local"));
    AppTable->SetTableName(QStringLiteral("App"));
    FTP->SetPort(FTPServerPort());
    FTP->OnHostResolved = [this] { Guarded([this] { FTPHostResolved(); }); };
    FTP->OnConnect = [this] { Guarded([this] { FTPConnect(); }); };
    FTP->OnDisconnect = [this] { Guarded([this] { FTPDisconnect(); }); };
    FTP->OnPacketRecvd = [this] { Guarded([this] { FTPPacketRecvd(); }); };
    FTP->OnPacketSent = [this] { Guarded([this] { FTPPacketSent(); }); };
    FTP->OnListItem = [this](const QString& Line) { FTPListItem(Line); };
    BuildWindow();
}

TSynchronizeForm::~TSynchronizeForm()
{
    FStoredPassword.fill(QChar(0));
    Guarded([this] { AppTable->Close(); });
}

void TSynchronizeForm::BuildWindow()
{
    auto* Grid = new QGridLayout(this);  // owned by the dialog
    auto* OverallLabel = new QLabel(QStringLiteral("Overall Progress"), this);
    OverallProgressBar = new QProgressBar(this);
    OverallProgressBar->setObjectName(QStringLiteral("OverallProgressBar"));
    auto* FileLabel = new QLabel(QStringLiteral("Current File Progress"), this);
    FileProgressBar = new QProgressBar(this);
    FileProgressBar->setObjectName(QStringLiteral("FileProgressBar"));
    FileProgressLabel = new QLabel(this);
    FileProgressLabel->setObjectName(QStringLiteral("FileProgressLabel"));
    FileProgressLabel->setFixedWidth(
        FileProgressLabel->fontMetrics().horizontalAdvance(QStringLiteral("0000000000 of 0000000000 bytes")));
    FileProgressLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QProgressBar* Bar : {OverallProgressBar, FileProgressBar}) {
        SetBarMaximum(Bar, 0);
        Bar->setValue(0);
        Bar->setTextVisible(false);
    }
    auto* LogLabel = new QLabel(QStringLiteral("Log"), this);
    LogMemo = new QPlainTextEdit(this);
    LogMemo->setObjectName(QStringLiteral("LogMemo"));
    LogMemo->setReadOnly(true);
    LogMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LogMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Btn = new QPushButton(QStringLiteral("Cancel"), this);
    Btn->setObjectName(QStringLiteral("Btn"));
    CloseBtn = new QPushButton(QStringLiteral("&Close"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    for (QPushButton* B : {Btn, CloseBtn})
        B->setAutoDefault(false);
    connect(Btn, &QPushButton::clicked, this, GuardedSlot([this] { BtnClick(); }));
    connect(CloseBtn, &QPushButton::clicked, this, GuardedSlot([this] { CloseBtnClick(); }));

    Grid->addWidget(OverallLabel, 0, 0, 1, 2);
    Grid->addWidget(OverallProgressBar, 1, 0, 1, 2);
    Grid->addWidget(FileLabel, 2, 0, 1, 2);
    Grid->addWidget(FileProgressBar, 3, 0);
    Grid->addWidget(FileProgressLabel, 3, 1);
    Grid->addWidget(LogLabel, 4, 0, 1, 2);
    Grid->addWidget(LogMemo, 5, 0, 1, 2);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(Btn);
    Buttons->addWidget(CloseBtn);
    Grid->addLayout(Buttons, 6, 0, 1, 2);
    Grid->setRowStretch(5, 1);
    // A dialog border: the size is the dialog's own.
    setFixedSize(sizeHint().expandedTo(QSize(480, 360)));
}

void TSynchronizeForm::FormCreate()
{
    CenterOnScreen();
    AppTable->Open();
    auto Text = [this](const char* Field) { return AppTable->FieldByName(QLatin1String(Field)).AsString(); };
    FTP->SetHost(Text("FTPHost"));
    FTP->SetUserID(Text("FTPUserID"));
    // Kept in its protected form; opened only to log in.
    FStoredPassword = Text("FTPPassword");
    TField& Passive = AppTable->FieldByName(QStringLiteral("PassiveFTP"));
    FTP->SetPassive(!Passive.IsNull() && Passive.AsBoolean());
    FTP->SetTimeOut(60000);
    Btn->setText(QStringLiteral("Connect"));
    FBusy = false;
}

void TSynchronizeForm::FormShow()
{
    Btn->setFocus(Qt::OtherFocusReason);
}

void TSynchronizeForm::BtnClick()
{
    if (!FBusy)
        Synchronize();
    else
        FTP->Abort();
}

void TSynchronizeForm::CloseBtnClick()
{
    if (!FBusy)
        SetModalResult(mrCancel);
}

void TSynchronizeForm::FormCloseQuery(bool& CanClose)
{
    // The window's close box during a run closes it once the run ends.
    if (FBusy) {
        CanClose = false;
        FCloseAfterRun = true;
    }
}

void TSynchronizeForm::keyPressEvent(QKeyEvent* Event)
{
    // Escape closes an idle dialog and does nothing during a run.
    if (FBusy && Event->key() == Qt::Key_Escape) {
        Event->accept();
        return;
    }
    TDialogForm::keyPressEvent(Event);
}

void TSynchronizeForm::Log(const QString& Line)
{
    LogMemo->appendPlainText(Line);
}

void TSynchronizeForm::FTPHostResolved()
{
    Log(QStringLiteral("Found ") + FTP->Host());
}

void TSynchronizeForm::FTPConnect()
{
    Log(QStringLiteral("Connected to ") + FTP->Host());
}

void TSynchronizeForm::FTPDisconnect()
{
    Log(QStringLiteral("Disconnected"));
}

void TSynchronizeForm::FTPListItem(const QString& Line)
{
    FRemoteFiles.append(ListingFileName(Line));
}

void TSynchronizeForm::FTPPacketRecvd()
{
    ShowFileProgress(FTP->BytesRecvd(), FTP->BytesTotal());
}

void TSynchronizeForm::FTPPacketSent()
{
    ShowFileProgress(FTP->BytesSent(), FTP->BytesTotal());
}

void TSynchronizeForm::ShowFileProgress(qint64 Done, qint64 Total)
{
    // The bar counts in units that fit its range; the label in bytes.
    qint64 Unit = 1;
    while (Total / Unit > std::numeric_limits<int>::max())
        Unit *= 1024;
    SetBarMaximum(FileProgressBar, Total / Unit);
    FileProgressBar->setValue(int(std::min(Done, Total) / Unit));
    // A server need not tell the size: then only the bytes so far are known.
    if (Total > 0)
        FileProgressLabel->setText(QStringLiteral("%1 of %2 bytes").arg(Done).arg(Total));
    else
        FileProgressLabel->setText(QStringLiteral("%1 bytes").arg(Done));
}

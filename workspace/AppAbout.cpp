#include "workspace/AppAbout.h"

#include "lib/QVVer.h"
#include "platform/sys/SysFiles.h"
#include "workspace/ProgramIcon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget* Owner) : TDialogForm(Owner)
{
    setObjectName(QStringLiteral("AboutBox"));
    SetCaption(QStringLiteral("About"));

    auto* Panel = new QFrame(this);  // owned by the dialog
    Panel->setObjectName(QStringLiteral("Panel1"));
    Panel->setFrameShape(QFrame::StyledPanel);

    ProgramIcon = new QLabel(Panel);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setFixedSize(40, 40);
    ProgramIcon->setAlignment(Qt::AlignCenter);
    ProgramIcon->setAutoFillBackground(true);
    ProgramIcon->setStyleSheet(QStringLiteral("background-color: #008080;"));
    ProgramIcon->setPixmap(ProgramIconPixmap(32));

    ProductName = new QLabel(QStringLiteral("Stormledger"), Panel);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont Big = ProductName->font();
    Big.setPointSizeF(Big.pointSizeF() * 1.4);
    Big.setBold(true);
    ProductName->setFont(Big);
    Version = new QLabel(QStringLiteral("Version"), Panel);
    Version->setObjectName(QStringLiteral("Version"));
    Copyright = new QLabel(QStringLiteral("Copyright \u00A9 Stormledger. All rights reserved.\n"
                                          "Licensed for the use of one adjuster."),
                           Panel);
    Copyright->setObjectName(QStringLiteral("Copyright"));

    auto* Names = new QVBoxLayout;
    Names->addWidget(ProductName);
    Names->addWidget(Version);
    Names->addSpacing(8);
    Names->addWidget(Copyright);
    auto* PanelLayout = new QHBoxLayout(Panel);
    PanelLayout->addWidget(ProgramIcon, 0, Qt::AlignTop);
    PanelLayout->addSpacing(8);
    PanelLayout->addLayout(Names, 1);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    BindButton(OKButton, mrOk, true);

    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(Panel);
    Layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}

void TAboutBox::FormCreate()
{
    CenterOnScreen();
    Version->setText(QStringLiteral("Version ")
                     + GetVersionInfoString(ExecutablePath(), QStringLiteral("FileVersion")));
}

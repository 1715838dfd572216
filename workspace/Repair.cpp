#include "workspace/Repair.h"

#include "platform/ui/MDIFrame.h"

#include <QLabel>
#include <QVBoxLayout>

TRepairForm::TRepairForm(QWidget* Owner) : TForm(Owner, fsNormal)
{
    setObjectName(QStringLiteral("RepairForm"));
    SetCaption(QStringLiteral("Database Repair"));
    SetBorderIcons(0);
    // Fixed size, and no input while the repair blocks the loop anyway.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setWindowModality(Qt::NonModal);
    Label1 = new QLabel(QStringLiteral("Repairing... please wait."), this);  // owned by the form
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont Big = Label1->font();
    Big.setPointSizeF(Big.pointSizeF() * 1.5);
    Label1->setFont(Big);
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(Label1);
    setFixedSize(360, 110);
    CenterOnScreen();
}

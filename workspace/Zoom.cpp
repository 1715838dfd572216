#include "workspace/Zoom.h"

#include "lib/QVDBImage.h"
#include "lib/QVForm.h"
#include "platform/ui/Application.h"
#include "platform/ui/FormTypes.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString PlacementKey = QStringLiteral("TZoomForm");

}  // namespace

TZoomForm::TZoomForm(QWidget* Owner) : TDialogForm(Owner)
{
    setObjectName(QStringLiteral("ZoomForm"));
    SetCaption(QStringLiteral("Zoom"));
    SetBorderStyle(bsSizeable);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMaximizeButtonHint);
    DBImage = new TQVDBImage(this);  // owned by the window
    DBImage->setObjectName(QStringLiteral("DBImage"));
    DBImage->SetReadOnly(true);
    DBImage->SetStretch(true);
    DBImage->SetJPEGScale(jsFullSize);
    BitBtn1 = new QPushButton(QStringLiteral("&Close"), this);  // owned by the window
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BindButton(BitBtn1, mrCancel, true);
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(DBImage, 1);
    Layout->addWidget(BitBtn1, 0, Qt::AlignRight);
    resize(640, 520);
}

TZoomForm::~TZoomForm()
{
    FormDestroy();
}

void TZoomForm::FormCreate()
{
    Guarded([this] { RestoreFormPlacement(this, PlacementKey); });
}

void TZoomForm::FormDestroy()
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    Guarded([this] { SaveFormPlacement(this, PlacementKey); });
    // The picture lets go of the data source before the window goes.
    DBImage->SetDataSource(nullptr);
}

void ZoomPhoto(TDataSource* DataSource, const QString& FieldName)
{
    auto Form = MakeForm<TZoomForm>(nullptr);
    Form->DBImage->SetDataSource(DataSource);
    Form->DBImage->SetDataField(FieldName);
    Form->ShowModal();
}

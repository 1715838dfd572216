#include "platform/ui/Action.h"

#include "platform/ui/Application.h"
#include "platform/ui/ImageList.h"

#include <QWidget>

TAction::TAction(QObject* Owner, const QString& Caption, const QString& Hint, int ImageIndex)
    : QAction(Caption, Owner), FImageIndex(ImageIndex)
{
    SetHint(Hint);
    setIconVisibleInMenu(false);
    connect(this, &QAction::triggered, this, [this] { Guarded([this] { Execute(); }); });
    Application().RegisterAction(this);
}

TAction::~TAction()
{
    Application().UnregisterAction(this);
}

void TAction::SetHint(const QString& Hint)
{
    FHint = Hint;
    setToolTip(Hint.isEmpty() ? QString(text()).remove(u'&') : Hint);
    setStatusTip(Hint);
}

void TAction::SetImageIndex(int Index)
{
    FImageIndex = Index;
    ApplyImage();
}

void TAction::SetImages(TImageList* Images)
{
    FImages = Images;
    ApplyImage();
}

void TAction::ApplyImage()
{
    if (FImages && FImageIndex >= 0 && FImageIndex < FImages->Count())
        setIcon(FImages->Icon(FImageIndex));
    else
        setIcon(QIcon());
}

bool TAction::Execute()
{
    if (!isEnabled() || !OnExecute)
        return false;
    OnExecute(*this);
    return true;
}

bool TAction::Update()
{
    if (!OnUpdate)
        return false;
    Guarded([this] { OnUpdate(*this); });
    return true;
}

bool TAction::NeedsUpdate() const
{
    if (!OnUpdate)
        return false;
    // The form the action belongs to: the first widget among its owners.
    for (QObject* O = parent(); O; O = O->parent())
        if (auto* W = qobject_cast<QWidget*>(O))
            return W->isVisible();
    return true;
}

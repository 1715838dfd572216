#include "platform/ui/MDIChildWindow.h"

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/MDIFrame.h"

#include <QCloseEvent>

TMDIChildWindow::TMDIChildWindow(TForm* Child) : FChild(Child)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

TMDIChildWindow::~TMDIChildWindow()
{
    FDestroying = true;
}

void TMDIChildWindow::closeEvent(QCloseEvent* Event)
{
    Event->ignore();
    if (FChild)
        Guarded([this] { FChild->Close(); });
}

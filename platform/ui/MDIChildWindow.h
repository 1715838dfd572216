#pragma once

#include <QMdiSubWindow>
#include <QPointer>

class TForm;

// The frame around an MDI child: its close box runs the child's close
// sequence instead of closing the sub-window outright.
class TMDIChildWindow : public QMdiSubWindow {
    Q_OBJECT

public:
    explicit TMDIChildWindow(TForm* Child);
    ~TMDIChildWindow() override;
    bool Destroying() const { return FDestroying; }
    TForm* Child() const { return FChild; }

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    QPointer<TForm> FChild;
    bool FDestroying = false;
};

#pragma once

#include "platform/ui/ImageList.h"

#include <QAction>
#include <QPointer>
#include <functional>

// A command shared by menu items and tool buttons. OnExecute runs when it
// is triggered; OnUpdate runs whenever the application goes idle and sets
// the enabled state (or anything else) from the program's state. Both run
// guarded. The update is skipped while the action's form is hidden.
class TAction : public QAction {
    Q_OBJECT

public:
    explicit TAction(QObject* Owner, const QString& Caption = {}, const QString& Hint = {},
                     int ImageIndex = -1);
    ~TAction() override;

    std::function<void(TAction&)> OnExecute;
    std::function<void(TAction&)> OnUpdate;

    QString Caption() const { return text(); }
    void SetCaption(const QString& Caption) { setText(Caption); }
    QString Hint() const { return FHint; }
    void SetHint(const QString& Hint);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool Enabled) { setEnabled(Enabled); }

    // The picture of the action in its image list (-1: none).
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Index);
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* Images);

    // Runs OnExecute when the action is enabled; true when a handler ran.
    bool Execute();
    // Runs OnUpdate; true when a handler ran.
    bool Update();
    // Whether the idle pass should run Update now.
    bool NeedsUpdate() const;

private:
    void ApplyImage();

    QString FHint;
    int FImageIndex = -1;
    QPointer<TImageList> FImages;
};

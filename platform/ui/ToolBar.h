#pragma once

#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <functional>

class TAction;
class TImageList;
class TToolBar;

// A tool button: bound to an action, or with a click handler of its own
// (run guarded) and a picture chosen by index in the bar's image list.
// Marked shows it highlighted.
class TToolButton : public QToolButton {
    Q_OBJECT

public:
    explicit TToolButton(TToolBar* Bar);

    std::function<void()> OnClick;

    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Index);
    bool Marked() const { return FMarked; }
    void SetMarked(bool Marked);
    QString Caption() const { return text(); }
    // The caption keeps its "&": the letter is underlined and pressed with
    // Alt (see AltKeys.h).
    void SetCaption(const QString& Caption);
    // Shows the action's caption, picture, hint and state.
    void SetAction(TAction* Action);
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& Hint) { setToolTip(Hint); }

private:
    QPointer<TToolBar> FBar;
    int FImageIndex = -1;
    bool FMarked = false;
};

// A tool bar whose pictures come from one shared image list, with the
// captions under the pictures when ShowCaptions is on.
class TToolBar : public QToolBar {
    Q_OBJECT

public:
    explicit TToolBar(QWidget* Owner, TImageList* Images = nullptr);

    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* Images);
    void SetShowCaptions(bool Show);

    // A button for an action; the action takes its picture from the bar's
    // image list when it has no list of its own.
    TToolButton* AddAction(TAction* Action);
    TToolButton* AddButton(const QString& Caption, int ImageIndex, const QString& Hint = {});
    void AddSeparator() { addSeparator(); }

private:
    QPointer<TImageList> FImages;
};

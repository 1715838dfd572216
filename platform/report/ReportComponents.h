#pragma once

#include "platform/report/ReportDocument.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TppBand;
class TppBDEPipeline;
class TppRegion;
class TppReport;
class TReportLayoutContext;

// The report fonts: "Arial" prints as the metric-compatible Liberation Sans.
struct TppFont {
    QString Name = "Arial";
    double Size = 10;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor Color = Qt::black;
};

// A printable component of a band. Positions are in the band's
// coordinates (a region's components too), in micrometres.
class TppComponent {
public:
    explicit TppComponent(const QString& Name);
    virtual ~TppComponent();
    TppComponent(const TppComponent&) = delete;
    TppComponent& operator=(const TppComponent&) = delete;

    QString Name;
    TMicrons Left = 0;
    TMicrons Top = 0;
    TMicrons Width = 0;
    TMicrons Height = 0;
    bool Visible = true;
    TppFont Font;
    TAlignment Alignment = taLeftJustify;
    bool Transparent = true;
    QColor Color = Qt::white;  // the background when not Transparent
    // Printed again at its place when its band goes on on the next page.
    bool ReprintOnOverFlow = false;
    // Moves down by as much as its parent (band or region) grows.
    bool ShiftWithParent = false;
    // Lines and shapes: take the parent's grown height.
    bool StretchWithParent = false;
    // Placed below this one: moved by as much as it grows or shrinks; when
    // it does not print, this one takes its place.
    TppComponent* ShiftRelativeTo = nullptr;
    // Run before each printing of the component; may change its properties.
    std::function<void()> OnPrint;

    TppBand* Band() const { return FBand; }
    TppRegion* Region() const { return FRegion; }
    TRectUm BoundsRect() const { return {Left, Top, Width, Height}; }
    void SetBounds(TMicrons ALeft, TMicrons ATop, TMicrons AWidth, TMicrons AHeight);
    TppReport* Report() const;
    // True while the component's report generates its pages.
    bool Printing() const;

    // --- the engine's side
    void SetParent(TppBand* Band, TppRegion* Region)
    {
        FBand = Band;
        FRegion = Region;
    }
    virtual bool IsRegion() const { return false; }
    // Whether the component grows with its content (stretching memos).
    virtual bool CanStretch() const { return false; }
    // Lays the component out for one printing: appends its drawn items, in
    // band coordinates with the given top, and returns its printed height.
    virtual TMicrons Layout(TReportLayoutContext& Context, TMicrons PrintTop, std::vector<TDrawItem>& Items)
        = 0;

protected:
    TDrawItem BaseItem(TDrawKind Kind) const;

private:
    TppBand* FBand = nullptr;
    TppRegion* FRegion = nullptr;
};

// Text set in the layout, one line per line break, wrapped between words
// with WordWrap; lines below the box are cut (a tab moves to the next stop
// of eight average characters).
class TppLabel : public TppComponent {
public:
    using TppComponent::TppComponent;
    QString Caption;
    bool AutoSize = false;  // the box takes the text's width
    bool WordWrap = false;
    TMicrons Layout(TReportLayoutContext& Context, TMicrons PrintTop, std::vector<TDrawItem>& Items) override;
};

// Text of a field of a pipeline, following the display format (see
// PrintedText); wrapped and cut to its box as a label.
class TppDBText : public TppComponent {
public:
    using TppComponent::TppComponent;
    TppBDEPipeline* DataPipeline = nullptr;
    QString DataField;
    QString DisplayFormat;
    bool BlankWhenZero = false;
    bool AutoSize = false;
    bool WordWrap = false;
    // The text this component prints for the pipeline's current record.
    QString FieldText() const;
    TMicrons Layout(TReportLayoutContext& Context, TMicrons PrintTop, std::vector<TDrawItem>& Items) override;
};

// Lines of text broken at each carriage return, line feed or both, then
// wrapped to the width (between words, or at any character with CharWrap).
// A stretching memo takes the height its lines need and overflows onto the
// next page when its band does not fit; otherwise it is cut to its box.
class TppMemo : public TppComponent {
public:
    using TppComponent::TppComponent;
    QString Text;
    bool Stretch = false;
    bool WordWrap = true;
    bool CharWrap = false;
    TMicrons Leading = 0;  // extra space between lines
    bool CanStretch() const override { return Stretch; }
    TMicrons Layout(TReportLayoutContext& Context, TMicrons PrintTop, std::vector<TDrawItem>& Items) override;

protected:
    virtual QString PrintedText() const { return Text; }
};

// A memo showing a field (text or memo).
class TppDBMemo : public TppMemo {
public:
    using TppMemo::TppMemo;
    TppBDEPipeline* DataPipeline = nullptr;
    QString DataField;

protected:
    QString PrintedText() const override;
};

enum TppDBCalcType { dcSum, dcCount, dcMin, dcMax, dcAverage };

// A value worked out over the records printed so far: counted, summed or
// averaged over the non-null values of a field of its pipeline. Values
// are taken each time a detail band of that pipeline prints.
class TppDBCalc : public TppDBText {
public:
    using TppDBText::TppDBText;
    TppDBCalcType DBCalcType = dcSum;
    // The reset point: 0 = the whole report; else reset when this group breaks.
    class TppGroup* ResetGroup = nullptr;
    double Value() const;
    TMicrons Layout(TReportLayoutContext& Context, TMicrons PrintTop, std::vector<TDrawItem>& Items) override;

    // --- the engine's side
    void Reset();
    void Accumulate();
    struct TState {
        double Sum = 0;
        double Min = 0;
        double Max = 0;
        qint64 Count = 0;
    };
    TState State;
};

enum TppVarType { vtPageNo, vtPageNoDesc, vtPageSet, vtPrintDateTime, vtDate, vtTime, vtDateTime };

// The page number ("1"), "Page 1 of 3" (vtPageNoDesc), "1 of 3" (vtPageSet),
// or the date and time of printing, under DisplayFormat when one is set.
class TppSystemVariable : public TppComponent {
public:
    using TppComponent::TppComponent;
    TppVarType VarType = vtPageNo;
    QString DisplayFormat;
    bool AutoSize = false;
    TMicrons Layout(TReportLayoutContext& Context, TMicrons PrintTop, std::vector<TDrawItem>& Items) override;
};

enum TppLinePosition { lpTop, lpBottom, lpLeft, lpRight };

// A line along one side of its box.
class TppLine : public TppComponent {
public:
    using TppComponent::TppComponent;
    TppLinePosition Position = lpTop;
    double Weight = 0.75;  // points
    TPenStyle PenStyle = psSolid;
    QColor PenColor = Qt::black;
    TMicrons Layout(TReportLayoutContext& Context, TMicrons PrintTop, std::vector<TDrawItem>& Items) override;
};

class TppShape : public TppComponent {
public:
    using TppComponent::TppComponent;
    TShapeType Shape = stRectangle;
    TDrawPen Pen;
    TDrawBrush Brush;
    TMicrons CornerRadius = MM(2);
    TMicrons Layout(TReportLayoutContext& Context, TMicrons PrintTop, std::vector<TDrawItem>& Items) override;
};

// A picture in a box. With MaintainAspectRatio it is scaled to fit the box
// keeping its proportions, anchored at the top left corner unless Center;
// with Stretch alone it fills the box. Without a picture the box stays
// empty; AlternateText then prints in its top left corner when set.
class TppImage : public TppComponent {
public:
    using TppComponent::TppComponent;
    bool Stretch = true;
    bool MaintainAspectRatio = true;
    bool Center = false;
    QString AlternateText;
    std::shared_ptr<TPictureSource> Picture;
    void SetPicture(std::shared_ptr<TPictureSource> Value) { Picture = std::move(Value); }
    void ClearPicture() { Picture.reset(); }
    // Where a picture of this size prints inside the box.
    TRectUm FittedRect(QSize PictureSize) const;
    TMicrons Layout(TReportLayoutContext& Context, TMicrons PrintTop, std::vector<TDrawItem>& Items) override;
};

// Add<T>(Name) of the owners of components (bands and regions): makes the
// component and hands it to the owner's AddComponent.
template <class TOwner> class TComponentOwner {
public:
    template <class T> T& Add(const QString& ComponentName)
    {
        auto Owned = std::make_unique<T>(ComponentName);
        T& Ref = *Owned;
        static_cast<TOwner*>(this)->AddComponent(std::move(Owned));
        return Ref;
    }
};

// A container: its components move with it, it takes no space when it does
// not print, and it grows with its stretching components.
class TppRegion : public TppComponent, public TComponentOwner<TppRegion> {
public:
    using TppComponent::TppComponent;
    ~TppRegion() override;
    bool Stretch = true;
    bool Border = false;
    TDrawPen Pen;

    void AddComponent(std::unique_ptr<TppComponent> Component);
    const std::vector<std::unique_ptr<TppComponent>>& Components() const { return FComponents; }

    bool IsRegion() const override { return true; }
    bool CanStretch() const override;
    TMicrons Layout(TReportLayoutContext& Context, TMicrons PrintTop, std::vector<TDrawItem>& Items) override;

private:
    std::vector<std::unique_ptr<TppComponent>> FComponents;
};

// A component that fills its own drawn item (the program's check box).
class TppCustomComponent : public TppComponent {
public:
    using TppComponent::TppComponent;
    TMicrons Layout(TReportLayoutContext& Context, TMicrons PrintTop, std::vector<TDrawItem>& Items) override;

protected:
    // Fills the item made for one printing (its rectangle is the print rectangle).
    virtual void PropertiesToDrawCommand(TDrawItem& Item) = 0;
};

#pragma once

#include "platform/report/ReportComponents.h"
#include "platform/report/ReportRegistry.h"

#include <functional>

// The style of a printed check box, in this order.
enum TmyCheckStyleType { csCheckInBox, csXInBox, csCheckMark, csXMark };

// "Checkmark and Box", "X and Box", "Checkmark only", "X only".
QStringList CheckStyleNames();

// The side of a new box in screen pixels: a quarter inch at PixelsPerInch,
// a half going to the even number (96 gives 24, 120 gives 30).
int CheckBoxPixels(int PixelsPerInch);

// The program's printable check box: one symbol-font glyph (WingDings
// codes: 254 a ticked box, 253 a box with an X, 168 an empty box, 252 a
// check mark, 251 an X, 32 a blank), left-aligned at the height of the box.
class TmyCustomCheckBox : public TppCustomComponent {
public:
    explicit TmyCustomCheckBox(const QString& Name);

    TmyCheckStyleType Style() const { return FStyle; }
    // Does nothing while the box's report generates.
    void SetStyle(TmyCheckStyleType Value);
    // The state that prints.
    virtual bool GetChecked() const { return FChecked; }
    int GetCheckGlyph() const;

    // Told of each property change (a designer would lay the band out
    // again and repaint the box); nothing listens when there is none.
    std::function<void(const QString& Property)> OnDesignChange;

protected:
    void PropertiesToDrawCommand(TDrawItem& Item) override;
    void DesignChanged(const QString& Property);
    bool FChecked = true;

private:
    TmyCheckStyleType FStyle = csCheckInBox;
};

// A box whose state is a property of the layout.
class TmyCheckBox : public TmyCustomCheckBox {
public:
    using TmyCustomCheckBox::TmyCustomCheckBox;
    bool Checked() const { return GetChecked(); }
    // Stored at any time, also while the report prints (a script may tick it).
    void SetChecked(bool Value);
    // The designer's list of styles.
    static QString StyleListHint() { return "Checkbox Styles"; }
    static void GetStyleValues(QStringList& Values);
};

// A box whose state follows the text of a data field: ticked when the
// text equals BooleanTrue; with BooleanTrue empty, when it differs from
// BooleanFalse; with both empty, when it is not empty. Without a pipeline,
// or when the pipeline cannot give the field, it is not ticked.
class TmyDBCheckBox : public TmyCustomCheckBox {
public:
    explicit TmyDBCheckBox(const QString& Name);
    TppBDEPipeline* DataPipeline = nullptr;
    QString DataField;
    QString BooleanTrue() const { return FBooleanTrue; }
    QString BooleanFalse() const { return FBooleanFalse; }
    // Both do nothing while the box's report generates.
    void SetBooleanTrue(const QString& Value);
    void SetBooleanFalse(const QString& Value);
    bool GetChecked() const override;
    static bool IsDataAware() { return true; }
    // The designer's "Settings..." item: the settings dialog over this box;
    // OK applies style and texts.
    void SettingsMenuClick();

private:
    QString FBooleanTrue = "True";
    QString FBooleanFalse = "False";
};

// Scripting descriptions of the boxes: "Style" (the style's ordinal) for
// every box, "Checked" for TmyCheckBox.
class TraTmyCustomCheckBoxRTTI : public TraRTTI {
public:
    QString ClassName() const override { return "TmyCustomCheckBox"; }
    bool Describes(const TppComponent& Component) const override;
    QStringList Properties() const override;
    bool GetPropValue(TppComponent& Component, const QString& Name, QVariant& Value) const override;
    bool SetPropValue(TppComponent& Component, const QString& Name, const QVariant& Value) const override;
};

class TraTmyCheckBoxRTTI : public TraTmyCustomCheckBoxRTTI {
public:
    QString ClassName() const override { return "TmyCheckBox"; }
    bool Describes(const TppComponent& Component) const override;
    bool GetPropValue(TppComponent& Component, const QString& Name, QVariant& Value) const override;
    bool SetPropValue(TppComponent& Component, const QString& Name, const QVariant& Value) const override;
};

// Registers the two boxes, their descriptions and the style enumeration
// with the report pack; done once when the program starts (and undone at
// its end, in the same order).
void RegisterCheckBoxComponents();
void UnregisterCheckBoxComponents();

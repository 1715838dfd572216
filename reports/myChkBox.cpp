#include "reports/myChkBox.h"

#include "reports/myChkDlg.h"

#include "platform/db/DBError.h"
#include "platform/report/ReportPipeline.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <memory>

QStringList CheckStyleNames()
{
    return {"Checkmark and Box", "X and Box", "Checkmark only", "X only"};
}

int CheckBoxPixels(int PixelsPerInch)
{
    return static_cast<int>(std::nearbyint(PixelsPerInch * 0.25));  // ties to even
}

namespace {

int ScreenPixelsPerInch()
{
    if (QGuiApplication::instance())
        if (QScreen* S = QGuiApplication::primaryScreen())
            return qRound(S->logicalDotsPerInch());
    return 96;
}

}  // namespace

TmyCustomCheckBox::TmyCustomCheckBox(const QString& Name) : TppCustomComponent(Name)
{
    const int PPI = ScreenPixelsPerInch();
    const int Side = CheckBoxPixels(PPI);
    Width = Height = static_cast<TMicrons>(std::lround(Side * 25400.0 / PPI));
}

void TmyCustomCheckBox::SetStyle(TmyCheckStyleType Value)
{
    if (Printing())
        return;
    FStyle = Value;
    DesignChanged("Style");
}

int TmyCustomCheckBox::GetCheckGlyph() const
{
    const bool On = GetChecked();
    switch (FStyle) {
    case csXInBox: return On ? 253 : 168;
    case csCheckMark: return On ? 252 : 32;
    case csXMark: return On ? 251 : 32;
    default: return On ? 254 : 168;
    }
}

void TmyCustomCheckBox::DesignChanged(const QString& Property)
{
    if (OnDesignChange)
        OnDesignChange(Property);
}

void TmyCustomCheckBox::PropertiesToDrawCommand(TDrawItem& Item)
{
    const int Glyph = GetCheckGlyph();
    Item.Kind = dkGlyph;
    Item.GlyphCode = Glyph;
    Item.Text = QString(QChar(Glyph));
    Item.Alignment = taLeftJustify;
    Item.Transparent = Transparent;
    Item.Background = Color;
    Item.Font.Name = "WingDings";
    Item.Font.CharSet = 2;
    Item.Font.Size = MicronsToPoints(Height);  // the glyph is as high as the box
    Item.Font.Bold = Item.Font.Italic = Item.Font.Underline = false;
}

void TmyCheckBox::SetChecked(bool Value)
{
    FChecked = Value;
    DesignChanged("Checked");
}

void TmyCheckBox::GetStyleValues(QStringList& Values)
{
    Values.clear();
    Values << CheckStyleNames();
}

TmyDBCheckBox::TmyDBCheckBox(const QString& Name) : TmyCustomCheckBox(Name)
{ }

void TmyDBCheckBox::SetBooleanTrue(const QString& Value)
{
    if (Printing())
        return;
    FBooleanTrue = Value;
    DesignChanged("BooleanTrue");
}

void TmyDBCheckBox::SetBooleanFalse(const QString& Value)
{
    if (Printing())
        return;
    FBooleanFalse = Value;
    DesignChanged("BooleanFalse");
}

bool TmyDBCheckBox::GetChecked() const
{
    if (!DataPipeline)
        return false;
    QString Text;
    try {
        Text = DataPipeline->GetFieldAsString(DataField);
    } catch (const EDatabaseError&) {
        return false;
    }
    if (!FBooleanTrue.isEmpty())
        return Text == FBooleanTrue;
    if (!FBooleanFalse.isEmpty())
        return Text != FBooleanFalse;
    return !Text.isEmpty();
}

void TmyDBCheckBox::SettingsMenuClick()
{
    auto Dialog = std::make_unique<TfrmChkDlg>(QApplication::activeWindow());
    Dialog->AfterConstruction();
    Dialog->SetCheckStyle(Style());
    Dialog->SetBooleanTrue(FBooleanTrue);
    Dialog->SetBooleanFalse(FBooleanFalse);
    if (Dialog->ShowModal() == mrOk) {
        SetStyle(static_cast<TmyCheckStyleType>(std::clamp(Dialog->GetCheckStyle(), 0, 3)));
        SetBooleanTrue(Dialog->GetBooleanTrue());
        SetBooleanFalse(Dialog->GetBooleanFalse());
    }
}

namespace {

bool Same(const QString& A, const char* B)
{
    return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool TraTmyCustomCheckBoxRTTI::Describes(const TppComponent& Component) const
{
    return dynamic_cast<const TmyCustomCheckBox*>(&Component) != nullptr;
}

QStringList TraTmyCustomCheckBoxRTTI::Properties() const
{
    return TraRTTI::Properties();
}

bool TraTmyCustomCheckBoxRTTI::GetPropValue(TppComponent& Component, const QString& Name,
                                            QVariant& Value) const
{
    auto* Box = dynamic_cast<TmyCustomCheckBox*>(&Component);
    if (Box && Same(Name, "Style")) {
        Value = static_cast<int>(Box->Style());
        return true;
    }
    return TraRTTI::GetPropValue(Component, Name, Value);
}

bool TraTmyCustomCheckBoxRTTI::SetPropValue(TppComponent& Component, const QString& Name,
                                            const QVariant& Value) const
{
    auto* Box = dynamic_cast<TmyCustomCheckBox*>(&Component);
    if (Box && Same(Name, "Style")) {
        Box->SetStyle(static_cast<TmyCheckStyleType>(std::clamp(Value.toInt(), 0, 3)));
        return true;
    }
    return TraRTTI::SetPropValue(Component, Name, Value);
}

bool TraTmyCheckBoxRTTI::Describes(const TppComponent& Component) const
{
    return dynamic_cast<const TmyCheckBox*>(&Component) != nullptr;
}

bool TraTmyCheckBoxRTTI::GetPropValue(TppComponent& Component, const QString& Name, QVariant& Value) const
{
    auto* Box = dynamic_cast<TmyCheckBox*>(&Component);
    if (Box && Same(Name, "Checked")) {
        Value = Box->GetChecked();
        return true;
    }
    return TraTmyCustomCheckBoxRTTI::GetPropValue(Component, Name, Value);
}

bool TraTmyCheckBoxRTTI::SetPropValue(TppComponent& Component, const QString& Name,
                                      const QVariant& Value) const
{
    auto* Box = dynamic_cast<TmyCheckBox*>(&Component);
    if (Box && Same(Name, "Checked")) {
        Box->SetChecked(Value.toBool());
        return true;
    }
    return TraTmyCustomCheckBoxRTTI::SetPropValue(Component, Name, Value);
}

void RegisterCheckBoxComponents()
{
    TppRegistry& R = TppRegistry::Instance();
    if (R.FindClass("TmyCheckBox"))
        return;
    R.RegisterComponent({"TmyCheckBox", "Standard Components", 10, "CheckBox",
                         [](const QString& Name) { return std::make_unique<TmyCheckBox>(Name); }});
    R.RegisterComponent({"TmyDBCheckBox", "Data Components", 10, "DBCheckBox",
                         [](const QString& Name) { return std::make_unique<TmyDBCheckBox>(Name); }});
    R.RegisterRTTI(std::make_unique<TraTmyCustomCheckBoxRTTI>());
    R.RegisterRTTI(std::make_unique<TraTmyCheckBoxRTTI>());
    R.RegisterEnum("TmyCheckStyleType", {"csCheckInBox", "csXInBox", "csCheckMark", "csXMark"});
}

void UnregisterCheckBoxComponents()
{
    TppRegistry& R = TppRegistry::Instance();
    R.UnregisterComponent("TmyCheckBox");
    R.UnregisterComponent("TmyDBCheckBox");
    R.UnregisterRTTI("TmyCustomCheckBox");
    R.UnregisterRTTI("TmyCheckBox");
    R.UnregisterEnum("TmyCheckStyleType");
}

namespace {

// The unit's initialisation and finalisation.
struct TCheckBoxRegistration {
    TCheckBoxRegistration() { RegisterCheckBoxComponents(); }
    ~TCheckBoxRegistration() { UnregisterCheckBoxComponents(); }
} CheckBoxRegistration;

}  // namespace

#pragma once

#include "platform/report/ReportComponents.h"

#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

// The report pack's registry of printable component classes: a class made
// known here can be made by its class name (as layouts are loaded), and
// its palette entry is kept for a designer.
struct TppComponentClass {
    QString ClassName;
    QString PalettePage;
    int Position = 0;
    QString Hint;
    std::function<std::unique_ptr<TppComponent>(const QString& Name)> Create;
};

// A scripting description: reads and writes a component's properties by
// name (names compared without regard to case). What a description does
// not know goes to its base description.
class TraRTTI {
public:
    virtual ~TraRTTI() = default;
    virtual QString ClassName() const = 0;
    // Whether the description covers this component (its class or a descendant).
    virtual bool Describes(const TppComponent& Component) const = 0;
    virtual QStringList Properties() const { return {"Left", "Top", "Width", "Height", "Visible"}; }
    virtual bool GetPropValue(TppComponent& Component, const QString& Name, QVariant& Value) const;
    virtual bool SetPropValue(TppComponent& Component, const QString& Name, const QVariant& Value) const;
};

class TppRegistry {
public:
    static TppRegistry& Instance();

    // Registering a class twice raises "Unable to register component classes.".
    void RegisterComponent(const TppComponentClass& Class);
    void UnregisterComponent(const QString& ClassName);
    const TppComponentClass* FindClass(const QString& ClassName) const;  // case ignored
    std::unique_ptr<TppComponent> CreateComponent(const QString& ClassName, const QString& Name) const;

    void RegisterRTTI(std::unique_ptr<TraRTTI> Description);
    void UnregisterRTTI(const QString& ClassName);
    // The most specific description of a component (the last registered that covers it).
    const TraRTTI* FindRTTI(const TppComponent& Component) const;
    bool GetPropValue(TppComponent& Component, const QString& Name, QVariant& Value) const;
    bool SetPropValue(TppComponent& Component, const QString& Name, const QVariant& Value) const;

    void RegisterEnum(const QString& TypeName, const QStringList& Values);
    void UnregisterEnum(const QString& TypeName);
    QStringList EnumValues(const QString& TypeName) const;  // empty when unknown

private:
    std::vector<TppComponentClass> FClasses;
    std::vector<std::unique_ptr<TraRTTI>> FRTTI;
    std::vector<std::pair<QString, QStringList>> FEnums;
};

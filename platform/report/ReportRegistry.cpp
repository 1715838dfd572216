#include "platform/report/ReportRegistry.h"

#include "platform/report/ReportError.h"

namespace {

bool Same(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool TraRTTI::GetPropValue(TppComponent& C, const QString& Name, QVariant& Value) const
{
    if (Same(Name, "Left"))
        Value = C.Left;
    else if (Same(Name, "Top"))
        Value = C.Top;
    else if (Same(Name, "Width"))
        Value = C.Width;
    else if (Same(Name, "Height"))
        Value = C.Height;
    else if (Same(Name, "Visible"))
        Value = C.Visible;
    else
        return false;
    return true;
}

bool TraRTTI::SetPropValue(TppComponent& C, const QString& Name, const QVariant& Value) const
{
    if (Same(Name, "Left"))
        C.Left = Value.toInt();
    else if (Same(Name, "Top"))
        C.Top = Value.toInt();
    else if (Same(Name, "Width"))
        C.Width = Value.toInt();
    else if (Same(Name, "Height"))
        C.Height = Value.toInt();
    else if (Same(Name, "Visible"))
        C.Visible = Value.toBool();
    else
        return false;
    return true;
}

TppRegistry& TppRegistry::Instance()
{
    static TppRegistry Registry;
    return Registry;
}

void TppRegistry::RegisterComponent(const TppComponentClass& Class)
{
    if (Class.ClassName.isEmpty() || !Class.Create || FindClass(Class.ClassName))
        throw EReportError("Unable to register component classes.");
    FClasses.push_back(Class);
}

void TppRegistry::UnregisterComponent(const QString& ClassName)
{
    std::erase_if(FClasses, [&](const TppComponentClass& C) { return Same(C.ClassName, ClassName); });
}

const TppComponentClass* TppRegistry::FindClass(const QString& ClassName) const
{
    for (const TppComponentClass& C : FClasses)
        if (Same(C.ClassName, ClassName))
            return &C;
    return nullptr;
}

std::unique_ptr<TppComponent> TppRegistry::CreateComponent(const QString& ClassName,
                                                           const QString& Name) const
{
    const TppComponentClass* C = FindClass(ClassName);
    if (!C)
        throw EReportError("Class " + ClassName + " not found");
    return C->Create(Name);
}

void TppRegistry::RegisterRTTI(std::unique_ptr<TraRTTI> Description)
{
    FRTTI.push_back(std::move(Description));
}

void TppRegistry::UnregisterRTTI(const QString& ClassName)
{
    std::erase_if(FRTTI, [&](const auto& R) { return Same(R->ClassName(), ClassName); });
}

const TraRTTI* TppRegistry::FindRTTI(const TppComponent& Component) const
{
    for (auto It = FRTTI.rbegin(); It != FRTTI.rend(); ++It)
        if ((*It)->Describes(Component))
            return It->get();
    return nullptr;
}

bool TppRegistry::GetPropValue(TppComponent& Component, const QString& Name, QVariant& Value) const
{
    const TraRTTI* R = FindRTTI(Component);
    return R && R->GetPropValue(Component, Name, Value);
}

bool TppRegistry::SetPropValue(TppComponent& Component, const QString& Name, const QVariant& Value) const
{
    const TraRTTI* R = FindRTTI(Component);
    return R && R->SetPropValue(Component, Name, Value);
}

void TppRegistry::RegisterEnum(const QString& TypeName, const QStringList& Values)
{
    UnregisterEnum(TypeName);
    FEnums.emplace_back(TypeName, Values);
}

void TppRegistry::UnregisterEnum(const QString& TypeName)
{
    std::erase_if(FEnums, [&](const auto& E) { return Same(E.first, TypeName); });
}

QStringList TppRegistry::EnumValues(const QString& TypeName) const
{
    for (const auto& E : FEnums)
        if (Same(E.first, TypeName))
            return E.second;
    return {};
}

#include "platform/report/ReportBands.h"

TppBand::TppBand(TppReport* Report, TppBandType BandType, const QString& AName)
    : Name(AName), FReport(Report), FBandType(BandType)
{ }

TppBand::~TppBand() = default;

void TppBand::AddComponent(std::unique_ptr<TppComponent> Component)
{
    Component->SetParent(this, nullptr);
    FComponents.push_back(std::move(Component));
}

namespace {

TppComponent* FindIn(const std::vector<std::unique_ptr<TppComponent>>& List, const QString& Name)
{
    for (const auto& C : List) {
        if (C->Name == Name)
            return C.get();
        if (C->IsRegion())
            if (TppComponent* Found = FindIn(static_cast<TppRegion&>(*C).Components(), Name))
                return Found;
    }
    return nullptr;
}

}  // namespace

TppComponent* TppBand::FindComponent(const QString& ComponentName) const
{
    return FindIn(FComponents, ComponentName);
}

TppGroup::TppGroup(TppReport* Report, const QString& AName)
    : Name(AName), FHeader(std::make_unique<TppBand>(Report, btGroupHeader, AName + "Header")),
      FFooter(std::make_unique<TppBand>(Report, btGroupFooter, AName + "Footer"))
{
    FHeader->SetGroup(this);
    FFooter->SetGroup(this);
}

TppGroup::~TppGroup() = default;

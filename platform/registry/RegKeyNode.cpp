#include "platform/registry/RegKeyNode.h"

#include <algorithm>

bool SameRegName(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

TRegKeyNode::TRegKeyNode(const TRegKeyNode& Other) : FName(Other.FName), FValues(Other.FValues)
{
    FSubKeys.reserve(Other.FSubKeys.size());
    for (const auto& Sub : Other.FSubKeys)
        FSubKeys.push_back(std::make_unique<TRegKeyNode>(*Sub));
}

const TRegValue* TRegKeyNode::FindValue(const QString& Name) const
{
    for (const auto& V : FValues)
        if (SameRegName(V.Name, Name))
            return &V;
    return nullptr;
}

void TRegKeyNode::SetValue(TRegValue Value)
{
    for (auto& V : FValues) {
        if (SameRegName(V.Name, Value.Name)) {
            Value.Name = V.Name;  // a rewrite keeps the case first given
            V = std::move(Value);
            return;
        }
    }
    FValues.push_back(std::move(Value));
}

bool TRegKeyNode::RemoveValue(const QString& Name)
{
    auto It = std::find_if(FValues.begin(), FValues.end(),
                           [&](const TRegValue& V) { return SameRegName(V.Name, Name); });
    if (It == FValues.end())
        return false;
    FValues.erase(It);
    return true;
}

TRegKeyNode* TRegKeyNode::FindSubKey(const QString& Name) const
{
    for (const auto& Sub : FSubKeys)
        if (SameRegName(Sub->FName, Name))
            return Sub.get();
    return nullptr;
}

TRegKeyNode& TRegKeyNode::AddSubKey(const QString& Name)
{
    if (auto* Existing = FindSubKey(Name))
        return *Existing;
    FSubKeys.push_back(std::make_unique<TRegKeyNode>(Name));
    return *FSubKeys.back();
}

bool TRegKeyNode::RemoveSubKey(const QString& Name)
{
    auto It = std::find_if(FSubKeys.begin(), FSubKeys.end(),
                           [&](const auto& Sub) { return SameRegName(Sub->FName, Name); });
    if (It == FSubKeys.end())
        return false;
    FSubKeys.erase(It);
    return true;
}

TRegKeyNode* TRegKeyNode::Find(const QStringList& Path)
{
    TRegKeyNode* Node = this;
    for (const auto& Part : Path) {
        Node = Node->FindSubKey(Part);
        if (!Node)
            return nullptr;
    }
    return Node;
}

const TRegKeyNode* TRegKeyNode::Find(const QStringList& Path) const
{
    return const_cast<TRegKeyNode*>(this)->Find(Path);
}

TRegKeyNode& TRegKeyNode::Create(const QStringList& Path)
{
    TRegKeyNode* Node = this;
    for (const auto& Part : Path)
        Node = &Node->AddSubKey(Part);
    return *Node;
}

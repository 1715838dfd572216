#include "platform/report/ReportDocument.h"

std::vector<const TDrawItem*> TReportPage::ItemsOf(const QString& ComponentName) const
{
    std::vector<const TDrawItem*> Out;
    for (const TDrawItem& Item : Items)
        if (Item.ComponentName == ComponentName)
            Out.push_back(&Item);
    return Out;
}

const TDrawItem* TReportPage::FindItem(const QString& ComponentName) const
{
    for (const TDrawItem& Item : Items)
        if (Item.ComponentName == ComponentName)
            return &Item;
    return nullptr;
}

QStringList TReportPage::Texts(const QString& ComponentName) const
{
    QStringList Out;
    for (const TDrawItem& Item : Items)
        if (Item.ComponentName == ComponentName && Item.Kind == dkText)
            Out << Item.Text;
    return Out;
}

std::vector<std::pair<int, const TDrawItem*>> TReportDocument::ItemsOf(const QString& ComponentName) const
{
    std::vector<std::pair<int, const TDrawItem*>> Out;
    for (const TReportPage& Page : Pages)
        for (const TDrawItem& Item : Page.Items)
            if (Item.ComponentName == ComponentName)
                Out.emplace_back(Page.PageNo, &Item);
    return Out;
}

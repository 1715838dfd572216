#pragma once

#include "platform/report/ReportComponents.h"
#include "platform/report/ReportLayoutContext.h"

// Lays out a list of components (a band's or a region's) whose design
// positions are moved down by Offset. Runs each one's print handler, hides
// what does not print, moves what is placed relative to others, then
// shifts and stretches what follows its parent's final height, which is
// worked out from the content when Dynamic and is DesignHeight otherwise.
// Returns the parent's final height.
TMicrons LayoutComponents(const std::vector<std::unique_ptr<TppComponent>>& Components,
                          TReportLayoutContext& Context, TMicrons Offset, TMicrons DesignTop,
                          TMicrons DesignHeight, bool Dynamic, std::vector<TDrawItem>& Items);

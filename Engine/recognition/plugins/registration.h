// The plug-ins that the installation announces.
#pragma once

#include "recognition/manager/ocr_data.h"

namespace tav {

/// Fills the manager's two tables with the announced plug-ins that load and start.
void RegisterPlugIns();

/// Null when the table does not have it.
const PlugInInfo* FindPlugIn(const std::vector<PlugInInfo>& table, int identifier);

}  // namespace tav

// What the two kinds of plug-in have in common: the module is loaded for one use, and is fed the page line by line.
#pragma once

#include <tav/plugin_module.h>

#include "platform/module.h"
#include "recognition/manager/ocr_data.h"
#include "recognition/modules/entry_table.h"

namespace tav {

/// Loads a registered plug-in and binds its entries; TAV_ERR_MODULE_NOT_LOADED when the table does not have it.
tagTAVERR LoadPlugIn(const std::vector<PlugInInfo>& table, int identifier, Module& module, EntryTable& entries);

struct PageFeed {
    decltype(&modStartWriteImg) start;
    decltype(&modWriteImg) write;
    decltype(&modStopWriteImg) stop;
};

/// Hands the lines over from the top, until the plug-in refuses one. Returns the first failure.
tagTAVERR FeedPage(HIMG image, const PageFeed& feed);

}  // namespace tav

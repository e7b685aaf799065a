// The items of the settings text that belong to the text output: the format, the output level and its parameters.
#pragma once

#include "recognition/settings/items.h"

namespace tav {

void WriteOutputItems(SettingsWriter& writer);

/// Applies the item being read; kForeignKey when it is none of these. The parameters are gathered, and take effect
/// together with the last of them.
tagTAVERR ChangeOutputItem(SettingKey key);

}  // namespace tav

// The output level and parameters as they were at start-up, for TavSetDefaults.
#pragma once

namespace tav {

void KeepOutputDefaults();
/// Does nothing when the text output was not started.
void RestoreOutputDefaults();

}  // namespace tav

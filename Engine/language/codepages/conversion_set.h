// Conversion sets: the codes of all characters in one page, predefined or loaded.
#pragma once

#include <tav/codepages.h>

namespace tav {

/// Reads a loaded page from its file again. A failure leaves the set as it was.
tagTAVERR ChrFillSet(int page, EXPORTSET& set);
tagTAVERR FillSetByName(const char* pageName, EXPORTSET& set);

/// Drops the set that the conversions by page name share, before the page's record goes.
void ForgetCachedSet();

}  // namespace tav

/*
 * Binds a module's entries one by one in list order, and clears them all again as soon as one
 * fails.
 */
#include "recognition/modules/entry_table.h"

#include <cstring>

namespace tav {

tagTAVERR EntryTable::Bind(HDYNMODULE module) {
    for (const Entry& entry : entries_) {
        if (const tagTAVERR result = BindEntries(module, {entry})) {
            Clear();
            return result;
        }
    }
    return TAV_OK;
}

void EntryTable::Clear() {
    for (const Entry& entry : entries_) std::memset(entry.target, 0, sizeof(void*));
}

}  // namespace tav

// Start and end of the character model: the table, the code pages and the default handle.
#include <tav/kernel.h>

#include <new>

#include "language/characters/character_table.h"
#include "language/codepages/code_pages.h"
#include "language/codepages/conversion_set.h"
#include "language/codepages/page_layouts.h"
#include "language/codepages/set_files.h"
#include "language/selection/handle.h"
#include "language/selection/languages.h"

using namespace tav;

namespace {

// Also decides whether ChrInit has work to do: it is set before the build starts and cleared by
// ChrQuit.
constinit bool initialised = false;

void AddPageBytes(std::span<CHRTABLE, CHR_COUNT> characters, int page) {
    const auto assign = [&](char16_t unicode, BYTE byte) { characters[LookupUnicode(unicode)].pageBytes[page] = byte; };
    const PageLayout& layout = kPageLayouts[page];

    for (BYTE ascii = 1; ascii <= '~'; ++ascii) assign(ascii, ascii);
    for (size_t i = 0; i < layout.upperHalf.size(); ++i) {
        if (layout.upperHalf[i] != kUnusedByte) assign(layout.upperHalf[i], kUpperHalfStart + i);
    }
    for (const StandIn& standIn : layout.standIns) {
        for (const char16_t unicode : standIn.characters) assign(unicode, standIn.byte);
    }
}

void AddModuleMasks(std::span<CHRTABLE, CHR_COUNT> characters) {
    const ModuleMasks masks = ModuleMasksFor(LanguageSet().set());
    for (CharIndex index = 0; index < CHR_COUNT; ++index) characters[index].moduleMask = masks[index];
}

// The order matters: page bytes and module masks go into records that must already exist, and the
// enumeration order counts the pages that the set files added. The function-level try turns
// running out of memory in any step into an error code.
tagTAVERR BuildModel() try {
    const auto characters = BuildCharacterTable();
    for (int page = 0; page < CHR_BIT8_PAGE_COUNT; ++page) AddPageBytes(characters, page);
    AddModuleMasks(characters);
    HChrInit(*DefaultHandle());
    if (const tagTAVERR error = ChrLoadSetFiles()) return error;
    BuildEnumerationOrder();
    return ChrSetExportI(CHR_PAGE_WINDOWS_ANSI);
} catch (const std::bad_alloc&) {
    return TAV_ERR_MEMORY;
}

}  // namespace

tagTAVERR ChrInit() {
    if (initialised) return TAV_OK;
    initialised = true;
    const tagTAVERR result = BuildModel();
    // A half-built model is torn down, which also clears `initialised`, so a later call starts
    // afresh.
    if (result != TAV_OK) ChrQuit();
    return result;
}

tagTAVERR ChrQuit() {
    // The cached set points at a page record that may lie among the loaded pages, so it is dropped
    // before they are.
    ForgetCachedSet();
    ForgetLoadedPages();
    CloseCharacterTable();
    initialised = false;
    return TAV_OK;
}

int ChrGetVer() { return TAV_VERSION; }

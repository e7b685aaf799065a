#include "language/codepages/set_files.h"

#include <algorithm>

#include "language/codepages/code_pages.h"
#include "language/codepages/set_block.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/text_lines.h"

namespace tav {
namespace {

std::optional<std::string> ReadHomeFile(const std::string& name) {
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(HomeFolder() + name, bytes) != TAV_OK) return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

/// After a faulty block the lines are tried one by one, until one is a header again. The UTF-8 mark that Notepad may
/// write first is no character of the file; the blocks keep their places in it.
void AddPagesOf(const std::string& fileName, std::string_view text) {
    for (std::string_view rest = text.substr(Utf8MarkOf(text).size()); !rest.empty();) {
        const size_t offset = text.size() - rest.size();
        std::optional<SetBlock> block = ChrParseSetBlock(rest);
        if (!block) continue;
        CopyTerminated(block->page.fileName, fileName);
        block->page.blockOffset = static_cast<int32_t>(offset);
        AddLoadedPage(block->page);
    }
}

}  // namespace

tagTAVERR ChrLoadSetFiles() {
    if (HomeFolder().empty()) return TAV_ERR_MODULE_NOT_LOADED;
    for (const std::string& name : FindFiles(HomeFolder() + "*.set")) {
        const std::optional<std::string> text = ReadHomeFile(name);
        if (!text) break;
        AddPagesOf(name, *text);
    }
    return TAV_OK;
}

tagTAVERR ReadLoadedPage(const CODEPAGEINFO& page, std::span<WCHAR, CHR_COUNT> codes) {
    const std::optional<std::string> text = ReadHomeFile(page.fileName);
    if (!text || static_cast<size_t>(page.blockOffset) >= text->size()) return TAV_ERR_CHR_SET_FILE;
    std::string_view rest = std::string_view(*text).substr(page.blockOffset);
    const std::optional<SetBlock> block = ChrParseSetBlock(rest);
    if (!block) return TAV_ERR_CHR_SET_FILE;
    std::ranges::copy(block->codes, codes.begin());
    return TAV_OK;
}

}  // namespace tav

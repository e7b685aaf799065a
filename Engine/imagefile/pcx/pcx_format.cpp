/*
 * Recognises a PCX header by a few of its first bytes, and collects the page offsets at the start
 * of a DCX file up to the closing 0.
 */
#include "imagefile/pcx/pcx_format.h"

#include "imagefile/base/buffered_input.h"
#include "platform/byte_order.h"

namespace tav::pcx {

bool IsHeader(std::span<const uint8_t> head) {
    return head.size() >= kHeaderSize && head[kManufacturerField] == kManufacturer && head[kVersionField] != 1 &&
           head[kVersionField] <= kPaletteVersion && head[kEncodingField] == kRunLengthEncoding;
}

tagTAVERR ReadPageTable(FileHandle& file, std::vector<uint32_t>& offsets) {
    offsets.clear();
    uint8_t word[4];
    if (!file.ReadAt(0, word, sizeof word)) return TAV_ERR_IMF_READ;
    if (LoadLittle<uint32_t>(word) != kDcxMagic) return TAV_ERR_IMF_FORMAT;
    // Entries are read from right behind the magic number; a table that stops before its 0 is a
    // format error.
    for (BufferedInput table(file); table.ReadExactly(word, sizeof word);) {
        const auto offset = LoadLittle<uint32_t>(word);
        if (offset == 0) return TAV_OK;
        offsets.push_back(offset);
    }
    return TAV_ERR_IMF_FORMAT;
}

}  // namespace tav::pcx

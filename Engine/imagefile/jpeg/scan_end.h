// Where the coded data of a JPEG scan end, by the lengths of their codes alone.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <utility>
#include <vector>

// After <cstdio>, which it needs.
#include <jpeglib.h>

namespace tav {

/// Puts up to `count` of the next bytes of the file from the scan's first coded byte on at `buffer`, and gives how many
/// it put: 0 at the end of the file, -1 where it fails.
using ScanBytesReader = std::function<int64_t(uint8_t* buffer, size_t count)>;

/// Whether whole bytes of coded data stand between the last block of the one scan of a sequential Huffman-coded image
/// and the marker after it, as where a change to the data made the codes shorter. The library sees such bytes only
/// where its look-ahead has not taken them in already, so that it warns of them or not by how much of the file it is
/// given at a time. The record is that of the started decompression, before its end. Codes that no table has, and
/// markers amid the data, are left to the library: they answer false. The walk takes a step for each code, and at
/// most one for each bit of the file.
bool HasBytesAfterTheLastBlock(const jpeg_decompress_struct& record, const ScanBytesReader& read);

/// The codes of a Huffman table as its counts of codes of each length give them, in the order of their values: of each
/// length the first code and the index of its value, and the last code (one less than the first where it has none).
struct JpegCodesByLength {
    static constexpr int kLongestCode = 16;

    explicit JpegCodesByLength(const JHUFF_TBL& table) {
        int code = 0, index = 0;
        for (int length = 1; length <= kLongestCode; ++length) {
            first[length] = {code, index};
            code += table.bits[length];
            index += table.bits[length];
            last[length] = code - 1;
            code <<= 1;
        }
    }

    std::array<std::pair<int, int>, kLongestCode + 1> first{};
    std::array<int, kLongestCode + 1> last{};
};

/// The walk over the units of a scan that `HasBytesAfterTheLastBlock` makes, apart from how codes are read, so that the
/// same walk serves a literal model of the reading in the tests: `bits` gives the coded bits (`Align`, `PassMarker`,
/// `DataFollow`), a `CodeTable` is made of each Huffman table that the scan uses, and `passBlock(bits, dc, ac)` passes
/// one block's codes, answering false where they are no codes.
template <class CodeTable, class CodedBits, class BlockPass>
bool WalkScanUnits(const jpeg_decompress_struct& record, CodedBits& bits, BlockPass passBlock) {
    constexpr int kFirstRestart = 0xD0, kLastRestart = 0xD7;
    if (record.progressive_mode || record.arith_code) return false;
    std::vector<std::pair<CodeTable, CodeTable>> tables;
    for (const jpeg_component_info* component : std::span(record.cur_comp_info, record.comps_in_scan)) {
        const JHUFF_TBL* dc = record.dc_huff_tbl_ptrs[component->dc_tbl_no];
        const JHUFF_TBL* ac = record.ac_huff_tbl_ptrs[component->ac_tbl_no];
        if (!dc || !ac) return false;
        tables.emplace_back(*dc, *ac);
    }
    const int64_t units = int64_t{record.MCUs_per_row} * record.MCU_rows_in_scan;
    bool passed = true;
    for (int64_t unit = 0; passed && unit < units; ++unit) {
        if (record.restart_interval && unit > 0 && unit % record.restart_interval == 0) {
            bits.Align();
            const int marker = bits.PassMarker();
            passed = marker >= kFirstRestart && marker <= kLastRestart;
        }
        for (int block = 0; passed && block < record.blocks_in_MCU; ++block) {
            const auto& [dc, ac] = tables[record.MCU_membership[block]];
            passed = passBlock(bits, dc, ac);
        }
    }
    bits.Align();
    return passed && bits.DataFollow();
}

}  // namespace tav

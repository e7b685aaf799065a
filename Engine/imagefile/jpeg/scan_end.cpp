#include "imagefile/jpeg/scan_end.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace tav {
namespace {

constexpr int kLongestCode = 16;
constexpr int kCoefficients = DCTSIZE2;
constexpr int kRunOfSixteenZeros = 0xF0;
constexpr int kValues = 256;
constexpr uint8_t kMarkerPrefix = 0xFF;
constexpr int kFirstRestart = 0xD0, kLastRestart = 0xD7;

/// The bits of coded data, without the zero bytes stuffed after each 0xFF, up to the first marker.
class CodedBits {
public:
    CodedBits(FileHandle& file, int64_t start) : file_(file), position_(start) {}

    /// False at a marker or at the end of the file.
    bool Next(int& bit) {
        if (bitsLeft_ == 0 && !NextByte()) return false;
        bit = byte_ >> --bitsLeft_ & 1;
        return true;
    }
    bool Skip(int count) {
        for (int bit; count > 0; --count) {
            if (!Next(bit)) return false;
        }
        return true;
    }
    /// Drops what is left of the byte: the fill before a marker.
    void Align() { bitsLeft_ = 0; }
    /// After Align: whether a byte of data comes before the next marker or the end of the file.
    bool DataFollow() {
        const int next = Peek(0);
        return next >= 0 && (next != kMarkerPrefix || Peek(1) == 0);
    }
    /// After Align: passes over the marker that comes next, with any fill bytes before it, and gives its code; 0 when
    /// none comes next.
    int PassMarker() {
        if (Peek(0) != kMarkerPrefix) return 0;
        while (Peek(1) == kMarkerPrefix) ++taken_;
        const int code = Peek(1);
        if (code <= 0) return 0;
        taken_ += 2;
        return code;
    }

private:
    /// The byte `ahead` places on, or -1 past the end of the file.
    int Peek(size_t ahead) {
        if (taken_ + ahead >= bytes_.size()) {
            bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(taken_));
            taken_ = 0;
            const size_t kept = bytes_.size();
            bytes_.resize(kept + kPiece);
            const int64_t read = file_.Seek(position_) ? file_.Read(bytes_.data() + kept, kPiece) : -1;
            bytes_.resize(kept + static_cast<size_t>(std::max<int64_t>(read, 0)));
            position_ += std::max<int64_t>(read, 0);
            if (ahead >= bytes_.size()) return -1;
        }
        return bytes_[taken_ + ahead];
    }
    bool NextByte() {
        const int first = Peek(0);
        if (first < 0 || (first == kMarkerPrefix && Peek(1) != 0)) return false;
        taken_ += first == kMarkerPrefix ? 2 : 1;
        byte_ = static_cast<uint8_t>(first);
        bitsLeft_ = 8;
        return true;
    }

    static constexpr size_t kPiece = 32768;
    FileHandle& file_;
    int64_t position_;  ///< Of the first byte not yet read into the buffer.
    std::vector<uint8_t> bytes_;
    size_t taken_ = 0;
    uint8_t byte_ = 0;
    int bitsLeft_ = 0;
};

/// The codes of a table in the order of their values, as their lengths give them.
class CodeTable {
public:
    explicit CodeTable(const JHUFF_TBL& table) : values_(table.huffval) {
        int code = 0, index = 0;
        for (int length = 1; length <= kLongestCode; ++length) {
            first_[length] = {code, index};
            code += table.bits[length];
            index += table.bits[length];
            last_[length] = code - 1;
            code <<= 1;
        }
    }

    /// The value of the next code; empty for a code that the table lacks, or at the end of the data.
    std::optional<int> Decode(CodedBits& bits) const {
        int code = 0;
        for (int length = 1, bit; length <= kLongestCode; ++length) {
            if (!bits.Next(bit)) return std::nullopt;
            code = code << 1 | bit;
            const auto [firstCode, firstIndex] = first_[length];
            const int index = firstIndex + code - firstCode;
            if (code >= firstCode && code <= last_[length]) return index < kValues ? std::optional(values_[index]) : std::nullopt;
        }
        return std::nullopt;
    }

private:
    const UINT8* values_;
    std::array<std::pair<int, int>, kLongestCode + 1> first_{};  ///< The first code of each length, and its value.
    std::array<int, kLongestCode + 1> last_{};
};

bool PassBlock(CodedBits& bits, const CodeTable& dc, const CodeTable& ac) {
    const std::optional<int> difference = dc.Decode(bits);
    if (!difference || !bits.Skip(*difference & 15)) return false;
    for (int k = 1; k < kCoefficients; ++k) {
        const std::optional<int> runAndSize = ac.Decode(bits);
        if (!runAndSize) return false;
        const int size = *runAndSize & 15;
        if (size == 0 && *runAndSize != kRunOfSixteenZeros) return true;  // the end of the block
        k += *runAndSize >> 4;
        if (!bits.Skip(size)) return false;
    }
    return true;
}

}  // namespace

bool HasBytesAfterTheLastBlock(const jpeg_decompress_struct& record, FileHandle& file, int64_t scanStart) {
    if (record.progressive_mode || record.arith_code || scanStart < 0) return false;
    std::vector<std::pair<CodeTable, CodeTable>> tables;
    for (const jpeg_component_info* component : std::span(record.cur_comp_info, record.comps_in_scan)) {
        const JHUFF_TBL* dc = record.dc_huff_tbl_ptrs[component->dc_tbl_no];
        const JHUFF_TBL* ac = record.ac_huff_tbl_ptrs[component->ac_tbl_no];
        if (!dc || !ac) return false;
        tables.emplace_back(*dc, *ac);
    }
    const int64_t resume = file.Tell();
    CodedBits bits(file, scanStart);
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
            passed = PassBlock(bits, dc, ac);
        }
    }
    bits.Align();
    const bool bytesLeft = passed && bits.DataFollow();
    file.Seek(resume);
    return bytesLeft;
}

}  // namespace tav

#include "imagefile/jpeg/scan_end.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "platform/byte_order.h"

namespace tav {
namespace {

constexpr int kLongestCode = JpegCodesByLength::kLongestCode;
/// The bits that one look in the table of short codes decodes: most codes of a page are no longer.
constexpr int kShortCodeBits = 9;
constexpr int kCoefficients = DCTSIZE2;
constexpr int kRunOfSixteenZeros = 0xF0;
constexpr int kValues = 256;
constexpr int kMarkerPrefix = 0xFF;

/// The bytes of the file from the scan on, read a piece at a time.
class ScanBytes {
public:
    explicit ScanBytes(const ScanBytesReader& read) : read_(read), buffer_(kPiece) {}

    /// The byte `ahead` places on, or -1 past the end of the file.
    int Peek(size_t ahead) { return next_ + ahead < end_ ? buffer_[next_ + ahead] : PeekAfterReading(ahead); }
    void Take(size_t count) { next_ += count; }
    /// Those of the bytes from the next on that have been read.
    std::span<const uint8_t> Read() const { return std::span(buffer_).subspan(next_, end_ - next_); }

private:
    // Out of the loops that take the bytes at hand.
    [[gnu::noinline]] int PeekAfterReading(size_t ahead) {
        std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(next_),
                  buffer_.begin() + static_cast<std::ptrdiff_t>(end_), buffer_.begin());
        end_ -= next_;
        next_ = 0;
        while (!ended_ && ahead >= end_) {
            const int64_t read = read_(buffer_.data() + end_, buffer_.size() - end_);
            ended_ = read <= 0;
            end_ += static_cast<size_t>(std::max<int64_t>(read, 0));
        }
        return ahead < end_ ? buffer_[ahead] : -1;
    }

    static constexpr size_t kPiece = 32768;
    const ScanBytesReader& read_;
    std::vector<uint8_t> buffer_;
    size_t next_ = 0;  ///< In the buffer.
    size_t end_ = 0;   ///< Of the bytes read into the buffer.
    bool ended_ = false;
};

/// The bits of coded data, without the zero bytes stuffed after each 0xFF, up to the first marker. They are taken in a
/// byte at a time into a word whose highest bit is the next one; below those taken in the word holds zeros.
class CodedBits {
public:
    /// The bits that one code and the bits of its value can take, which Fill gives unless the data end first.
    static constexpr int kLongestStep = 32;

    explicit CodedBits(ScanBytes& bytes) : bytes_(bytes) {}

    void Fill() {
        if (count_ < kLongestStep) FillWord();
    }
    uint64_t Word() const { return word_; }
    int Count() const { return count_; }
    void Drop(int count) {
        word_ <<= count;
        count_ -= count;
    }
    /// Drops what is left of the byte: the fill before a marker.
    void Align() { Drop(count_ % 8); }

    /// After Align: whether a byte of data comes before the next marker or the end of the file.
    bool DataFollow() {
        if (count_ > 0) return true;
        const int next = bytes_.Peek(0);
        return next >= 0 && (next != kMarkerPrefix || bytes_.Peek(1) == 0);
    }
    /// After Align: passes over the marker that comes next, with any fill bytes before it, and gives its code; 0 when
    /// none comes next. The data after it are read on.
    int PassMarker() {
        if (count_ > 0 || bytes_.Peek(0) != kMarkerPrefix) return 0;
        while (bytes_.Peek(1) == kMarkerPrefix) bytes_.Take(1);
        const int code = bytes_.Peek(1);
        if (code <= 0) return 0;
        bytes_.Take(2);
        atMarker_ = false;
        return code;
    }

private:
    static constexpr int kWordBits = 64;

    void FillWord() {
        if (!atMarker_ && FillFromEightBytes()) return;
        while (!atMarker_ && count_ <= kWordBits - 8) {
            const int byte = bytes_.Peek(0);
            if (byte < 0 || (byte == kMarkerPrefix && bytes_.Peek(1) != 0)) {
                atMarker_ = true;
                break;
            }
            bytes_.Take(byte == kMarkerPrefix ? 2 : 1);
            word_ |= uint64_t{static_cast<uint8_t>(byte)} << (kWordBits - 8 - count_);
            count_ += 8;
        }
    }

    /// The road of most of the data: eight bytes read at hand and none of them 0xFF. False where it is not taken.
    bool FillFromEightBytes() {
        const std::span<const uint8_t> ahead = bytes_.Read();
        if (ahead.size() < sizeof(uint64_t)) return false;
        const auto eight = LoadBig<uint64_t>(ahead.data());
        if (HasByteOfOnes(eight)) return false;
        const int taken = (kWordBits - count_) / 8;
        word_ |= (eight & ~uint64_t{0} << (kWordBits - 8 * taken)) >> count_;
        count_ += 8 * taken;
        bytes_.Take(taken);
        return true;
    }
    static bool HasByteOfOnes(uint64_t bytes) {
        constexpr uint64_t kLowBits = 0x0101010101010101, kHighBits = 0x8080808080808080;
        const uint64_t inverse = ~bytes;
        return ((inverse - kLowBits) & ~inverse & kHighBits) != 0;
    }

    ScanBytes& bytes_;
    uint64_t word_ = 0;
    int count_ = 0;          ///< The bits of the word taken from the data.
    bool atMarker_ = false;  ///< Or at the end of the file: no more bits come before PassMarker.
};

/// The codes of a table in the order of their values, as their lengths give them: the short ones found by a look at
/// their bits, the longer ones length by length. A code is passed with the bits of its value after it, whose number
/// its value gives in the low four bits.
class CodeTable {
public:
    explicit CodeTable(const JHUFF_TBL& table) : values_(table.huffval), codes_(table) {
        for (int bits = 0; bits < 1 << kShortCodeBits; ++bits) {
            shortCodes_[bits] = {};
            for (int length = 1; length <= kShortCodeBits; ++length) {
                if (Begins(length, bits >> (kShortCodeBits - length), shortCodes_[bits])) break;
            }
        }
    }

    /// Passes the next code and the bits of its value, and gives the value; -1 for a code that the table lacks, or
    /// where the data end first.
    // In the loop over a block's coefficients, which takes most of the walk's time.
    [[gnu::always_inline]] int Pass(CodedBits& bits) const {
        bits.Fill();
        Code code = shortCodes_[bits.Word() >> (64 - kShortCodeBits)];
        if (code.bits == 0) [[unlikely]]
            code = LongCode(bits.Word());
        if (code.bits > bits.Count()) return -1;
        bits.Drop(code.bits);
        return code.value;
    }

private:
    struct Code {
        uint8_t bits;  ///< Of the code and its value; 0 for a code longer than the short ones.
        uint8_t value;
    };
    /// For bits that begin no code: more than any at hand.
    static constexpr uint8_t kNoCode = 0xFF;
    static constexpr int kValueSizeBits = 15;

    /// Whether `bits`, of `length`, are a code of the table, which `code` is then set to.
    bool Begins(int length, int bits, Code& code) const {
        const auto [firstCode, firstIndex] = codes_.first[length];
        if (bits < firstCode || bits > codes_.last[length]) return false;
        const int index = firstIndex + bits - firstCode;
        const uint8_t value = index < kValues ? values_[index] : 0;
        code = {index < kValues ? static_cast<uint8_t>(length + (value & kValueSizeBits)) : kNoCode, value};
        return true;
    }
    Code LongCode(uint64_t word) const {
        Code code{kNoCode, 0};
        for (int length = kShortCodeBits + 1; length <= kLongestCode; ++length) {
            if (Begins(length, static_cast<int>(word >> (64 - length)), code)) break;
        }
        return code;
    }

    const UINT8* values_;
    JpegCodesByLength codes_;
    std::array<Code, 1 << kShortCodeBits> shortCodes_;  ///< By the first bits.
};

bool PassBlock(CodedBits& bits, const CodeTable& dc, const CodeTable& ac) {
    if (dc.Pass(bits) < 0) return false;
    for (int k = 1; k < kCoefficients; ++k) {
        const int runAndSize = ac.Pass(bits);
        if (runAndSize < 0) return false;
        if ((runAndSize & 15) == 0 && runAndSize != kRunOfSixteenZeros) return true;  // the end of the block
        k += runAndSize >> 4;
    }
    return true;
}

}  // namespace

bool HasBytesAfterTheLastBlock(const jpeg_decompress_struct& record, const ScanBytesReader& read) {
    ScanBytes bytes(read);
    CodedBits bits(bytes);
    return WalkScanUnits<CodeTable>(record, bits, PassBlock);
}

}  // namespace tav

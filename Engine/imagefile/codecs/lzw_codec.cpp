/*
 * Codes and decodes LZW data in the forms of GIF and TIFF, which differ in bit order, in when
 * codes widen and in how a full table is handled. A decoder is set up with InitDecoder and asked
 * for lines with Decode; strings run across line ends, so surplus symbols wait in symbols_ for the
 * next call. An encoder goes from InitEncoder through Encode for each line to one Finish, which
 * puts out the last string. Both directions share the bit store and the counters of the table, so
 * an object does one job at a time.
 */
#include "imagefile/codecs/lzw_codec.h"

#include <algorithm>
#include <cstring>

namespace tav {
namespace {

constexpr int kMinRootBits = 2;
constexpr int kMaxRootBits = 8;
constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;
/// The number of codes at which a TIFF encoder clears its table, and at which a decoder stops waiting for that.
constexpr int kTiffEncoderLimit = 4094;
constexpr int kTiffDecoderLimit = 4095;

constexpr size_t kInputPiece = 1000;
// A GIF block states its length in one byte, hence the limit of 255.
constexpr size_t kBlockSize = 255;
constexpr size_t kBlocksPerWrite = 64;
constexpr size_t kPieceSymbols = 8;

// 16,384 slots for fewer than 4,096 strings: there is always a free one to end a search.
constexpr int kSlotBits = 14;
constexpr uint32_t kSlotMask = (1 << kSlotBits) - 1;

uint32_t SlotOf(uint32_t key) { return key * 0x9E3779B1u >> (32 - kSlotBits); }

}  // namespace

bool CLzwCodec::Init(void* context, Mode mode, int rootBits) {
    if (rootBits < kMinRootBits || rootBits > kMaxRootBits) return false;
    context_ = context;
    mode_ = mode;
    rootBits_ = rootBits;
    clearCode_ = 1 << rootBits;
    // Comes last, because the reset of the table derives the code width from the root bits.
    Restart();
    return true;
}

void CLzwCodec::ResetTable() {
    nextCode_ = EndCode() + 1;
    codeBits_ = rootBits_ + 1;
    // Without a previous code, the decoder makes no entry for the next code, and the encoder
    // starts with a clear code.
    previousCode_ = kNoCode;
}

// The string tables are left alone: the decoder rejects codes beyond nextCode_, and the encoder
// empties its slots along with the clear code.
void CLzwCodec::Restart() {
    ResetTable();
    bits_ = 0;
    bitCount_ = 0;
    bytePosition_ = byteCount_ = 0;
    symbolPosition_ = symbolCount_ = 0;
    ended_ = false;
}

bool CLzwCodec::InitDecoder(CodecReadFn read, void* context, Mode mode, int rootBits) {
    if (!Init(context, mode, rootBits)) return false;
    read_ = read;
    bytes_.resize(kInputPiece);
    strings_.resize(kTableSize);
    // Roots are set up once and outlive each reset, since new entries start above the end code.
    for (int root = 0; root < clearCode_; ++root) {
        strings_[root] = {
            .tail = static_cast<uint64_t>(root), .head = 0, .length = 1, .first = static_cast<uint8_t>(root)};
    }
    return true;
}

bool CLzwCodec::FillInput() {
    bytePosition_ = 0;
    byteCount_ = std::max(0, read_(context_, bytes_.data(), static_cast<int>(bytes_.size())));
    return byteCount_ > 0;
}

/// The next code, or kNoCode when the input has run out.
template <bool kLowBitFirst>
inline int CLzwCodec::NextCode() {
    while (bitCount_ < codeBits_) {
        if (bytePosition_ == byteCount_ && !FillInput()) return kNoCode;
        uint32_t more = bytes_[bytePosition_];
        int moreBits = 8;
        // Four bytes at once always fit: fewer than 12 bits are pending here, so at most 43 of the
        // 64 are used.
        if (byteCount_ - bytePosition_ >= sizeof more) {
            std::memcpy(&more, &bytes_[bytePosition_], sizeof more);
            if (!kLowBitFirst) more = __builtin_bswap32(more);
            moreBits = 32;
        }
        // In GIF new bits go above the older ones and the next code lies at the bottom. In TIFF
        // older bits move up, and used ones stay above bitCount_ until the mask below removes
        // them.
        bits_ = kLowBitFirst ? bits_ | uint64_t{more} << bitCount_ : bits_ << moreBits | more;
        bitCount_ += moreBits;
        bytePosition_ += moreBits / 8;
    }
    bitCount_ -= codeBits_;
    const int code = static_cast<int>(kLowBitFirst ? bits_ : bits_ >> bitCount_) & ((1 << codeBits_) - 1);
    if (kLowBitFirst) bits_ >>= codeBits_;
    return code;
}

// An entry holds its last one to eight symbols in tail, and in head the code of the string before
// them. A string of 10 symbols has two in its tail and a head that names its first eight, so
// copying takes one step per eight symbols instead of one per symbol.
inline void CLzwCodec::AddString(int prefix, uint8_t symbol) {
    const String& before = strings_[prefix];
    const size_t tailSymbols = before.length % kPieceSymbols;
    strings_[nextCode_++] = {.tail = (tailSymbols == 0 ? 0 : before.tail) | uint64_t{symbol} << 8 * tailSymbols,
                             .head = tailSymbols == 0 ? static_cast<uint16_t>(prefix) : before.head,
                             .length = static_cast<uint16_t>(before.length + 1),
                             .first = before.first};
    const int earlyChange = mode_ == Mode::Gif ? 0 : 1;
    // From 9 bits, TIFF widens when nextCode_ reaches 511 and GIF when it reaches 512. At 12 bits
    // the width stays.
    if (nextCode_ + earlyChange == 1 << codeBits_ && codeBits_ < kMaxCodeBits) ++codeBits_;
}

/// Decodes until `wanted` symbols are in store or the data end.
template <bool kLowBitFirst>
void CLzwCodec::DecodeStrings(size_t wanted) {
    const String* const strings = strings_.data();
    uint8_t* out = symbols_.data() + symbolCount_;
    for (uint8_t* const enough = symbols_.data() + wanted; out < enough;) {
        int code = NextCode<kLowBitFirst>();
        if (code == kNoCode) break;
        if (code == clearCode_) {
            ResetTable();
            continue;
        }
        // Only a root can begin a table, and after that a code can name at most the entry that it makes itself.
        // Anything else is damage, and ends the data too.
        const bool beyondTable = previousCode_ == kNoCode ? code > clearCode_ : code > nextCode_;
        if (code == EndCode() || beyondTable) {
            ended_ = true;
            break;
        }
        if (previousCode_ != kNoCode && nextCode_ < kTableSize) {
            const bool known = code < nextCode_;
            // A code equal to nextCode_ names the entry being made now: the previous string
            // followed by its own first symbol. That is why the symbol then comes from the
            // previous string.
            AddString(previousCode_, strings[known ? code : previousCode_].first);
        }
        previousCode_ = code;
        // The reset leaves the entries in place, so the string of this code can still be copied
        // below.
        if (nextCode_ == kTiffDecoderLimit && mode_ == Mode::Tiff) ResetTable();

        const String* piece = &strings[code];
        const size_t length = piece->length;
        // Pieces are copied from last to first, eight bytes each: for 10 symbols at offset 8, then
        // at 0. The last piece may write past the string's end, where the next string overwrites
        // it.
        for (uint8_t* at = out + (length - 1) / kPieceSymbols * kPieceSymbols;; at -= kPieceSymbols) {
            std::memcpy(at, &piece->tail, kPieceSymbols);
            if (at == out) break;
            piece = &strings[piece->head];
        }
        out += length;
    }
    symbolCount_ = out - symbols_.data();
}

int CLzwCodec::Decode(uint8_t* line, int symbols, int bytes) {
    const size_t wanted = symbols;
    if (symbolCount_ - symbolPosition_ < wanted && !ended_) {
        // The last string may begin just before `wanted` and run on by a whole table's length, and
        // its final piece by up to eight bytes more. The size must be right before decoding
        // starts, which works with bare pointers.
        symbols_.resize(std::max(symbols_.size(), wanted + kTableSize + kPieceSymbols));
        // What the line before left over moves to the front, and new symbols follow it.
        symbolCount_ -= symbolPosition_;
        std::memmove(symbols_.data(), symbols_.data() + symbolPosition_, symbolCount_);
        symbolPosition_ = 0;
        mode_ == Mode::Gif ? DecodeStrings<true>(wanted) : DecodeStrings<false>(wanted);
    }

    const size_t delivered = std::min(wanted, symbolCount_ - symbolPosition_);
    const uint8_t* source = symbols_.data() + symbolPosition_;
    symbolPosition_ += delivered;
    lastLineWhole_ = delivered == wanted;
    if (mode_ == Mode::Gif && symbolBits_ == 1) {
        // One-bit GIF symbols are packed eight to a byte, the leftmost pixel in the highest bit.
        // Pixels that the data did not supply stay 0.
        std::fill_n(line, bytes, 0);
        for (size_t x = 0; x < delivered; ++x) line[x / 8] |= (source[x] != 0) << (7 - x % 8);
    } else {
        std::copy_n(source, delivered, line);
        std::fill_n(line + delivered, bytes - static_cast<int>(delivered), 0);
    }
    // A short line returns the number of symbols it got, and the rest of it is zero.
    return delivered == wanted ? bytes : static_cast<int>(delivered);
}

// Uses up the codes it looks at, so it belongs after the last line. Clear codes are passed over; a
// further string, or symbols still in store, make the answer false.
bool CLzwCodec::EndsAfterLastSymbol() {
    if (symbolPosition_ != symbolCount_ || ended_) return false;
    for (;;) {
        const int code = mode_ == Mode::Gif ? NextCode<true>() : NextCode<false>();
        if (code != clearCode_) return code == kNoCode || code == EndCode();
        ResetTable();
    }
}

bool CLzwCodec::InitEncoder(CodecWriteFn write, void* context, Mode mode, int rootBits) {
    if (!Init(context, mode, rootBits)) return false;
    write_ = write;
    bytes_.clear();
    // The slots need no clearing here: the first symbol finds no prefix, which brings a clear code
    // and empties them.
    slots_.resize(kSlotMask + 1);
    bytesWritten_ = 0;
    writeFailed_ = false;
    return true;
}

/// Writes the coded bytes in whole blocks, and at the end of the stream the rest too.
void CLzwCodec::Flush(bool all) {
    // Of 600 bytes, 510 go out as two blocks and 90 wait, so that short blocks occur just at the
    // end.
    const size_t count = all ? bytes_.size() : bytes_.size() / kBlockSize * kBlockSize;
    std::vector<uint8_t> output;
    for (size_t start = 0; start < count; start += kBlockSize) {
        const size_t length = std::min(kBlockSize, count - start);
        if (mode_ == Mode::Gif) output.push_back(static_cast<uint8_t>(length));
        output.insert(output.end(), bytes_.begin() + start, bytes_.begin() + start + length);
    }
    bytes_.erase(bytes_.begin(), bytes_.begin() + count);

    const int size = static_cast<int>(output.size());
    if (size > 0 && !writeFailed_) writeFailed_ = write_(context_, output.data(), size) != size;
    bytesWritten_ += size;
}

void CLzwCodec::PutBits(int value, int count) {
    const bool lowBitFirst = mode_ == Mode::Gif;
    bits_ = lowBitFirst ? bits_ | static_cast<uint64_t>(value) << bitCount_ : bits_ << count | value;
    // Leaves fewer than 8 bits pending, which Finish has to pad.
    for (bitCount_ += count; bitCount_ >= 8; bitCount_ -= 8) {
        bytes_.push_back(static_cast<uint8_t>(lowBitFirst ? bits_ : bits_ >> (bitCount_ - 8)));
        if (lowBitFirst) bits_ >>= 8;
    }
}

/// Takes the next code into use. The decoder is one entry behind, which is why GIF widens only past the limit.
void CLzwCodec::CountEncoderCode() {
    // From 9 bits, the encoder widens at 512 for TIFF and at 513 for GIF, one more than the
    // decoder's numbers.
    const int widenAt = (1 << codeBits_) + (mode_ == Mode::Gif ? 1 : 0);
    if (++nextCode_ == widenAt && codeBits_ < kMaxCodeBits) ++codeBits_;
}

// Without a prefix, a clear code is due.
void CLzwCodec::EncodeSymbols(const uint8_t* symbols, int count) {
    const int limit = mode_ == Mode::Gif ? kTableSize : kTiffEncoderLimit;
    // The open string carries over from the line before, so line ends leave no trace in the codes.
    int prefix = previousCode_;
    for (const uint8_t* end = symbols + count; symbols < end; ++symbols) {
        if (prefix == kNoCode) {
            PutCode(clearCode_);
            ResetTable();
            std::ranges::fill(slots_, 0);
            prefix = *symbols;
            continue;
        }
        // A slot holds the key, prefix and symbol, above the 12 bits of its code. Codes of strings
        // lie above the roots and are never 0, so 0 can mark a free slot.
        const uint32_t key = prefix << 8 | *symbols;
        uint32_t slot = SlotOf(key);
        while (slots_[slot] != 0 && slots_[slot] >> kMaxCodeBits != key) slot = (slot + 1) & kSlotMask;
        if (slots_[slot] != 0) {
            prefix = slots_[slot] % kTableSize;
            continue;
        }
        // The string with this symbol is new: its known part goes out, the whole gets the next
        // code, and the symbol opens the next string.
        PutCode(prefix);
        slots_[slot] = key << kMaxCodeBits | nextCode_;
        CountEncoderCode();
        prefix = *symbols;
        // The lone symbol goes out as well, and the next one begins with a clear code. In TIFF the
        // decoder then stands at 4094, just short of clearing by itself.
        if (nextCode_ == limit) {
            PutCode(prefix);
            prefix = kNoCode;
        }
    }
    previousCode_ = prefix;
}

bool CLzwCodec::Encode(const uint8_t* line, int symbols) {
    if (symbolBits_ < 8) {
        symbols_.resize(symbols);
        const int mask = (1 << symbolBits_) - 1;
        for (size_t x = 0, bit = 0; x < symbols_.size(); ++x, bit += symbolBits_) {
            // The leftmost symbol is in the highest bits: with 4 bits each, symbol 0 is shifted
            // down by 4 and symbol 1 by 0.
            symbols_[x] = line[bit / 8] >> (8 - symbolBits_ - bit % 8) & mask;
        }
        line = symbols_.data();
    }
    EncodeSymbols(line, symbols);
    if (bytes_.size() >= kBlockSize * kBlocksPerWrite) Flush(false);
    return !writeFailed_;
}

bool CLzwCodec::Finish() {
    // No string is open if the table filled up with the very last symbol, or if there were no
    // symbols at all.
    if (previousCode_ != kNoCode) {
        PutCode(previousCode_);
        // The decoder makes an entry for this code too, and may then expect a wider end code.
        CountEncoderCode();
    }
    PutCode(EndCode());
    // Zeros fill the last byte: 3 pending bits take 5 more, and none are added to a whole byte.
    PutBits(0, (8 - bitCount_) % 8);
    Flush(true);
    return !writeFailed_;
}

}  // namespace tav

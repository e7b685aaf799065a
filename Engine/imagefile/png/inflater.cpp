#include "imagefile/png/inflater.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "imagefile/png/checksums.h"
#include "imagefile/png/png_error.h"

namespace tav {

using namespace deflate;

namespace {

constexpr size_t kSlideLimit = kWindowSize + 192 * 1024;  // the window is moved to the front when output gets here
constexpr size_t kCopyStep = 16;
constexpr size_t kOvershoot = kLengthRanges.back().base + kCopyStep;

constexpr uint32_t kDeflateMethod = 8;
constexpr uint32_t kHeaderCheckDivisor = 31;
constexpr uint32_t kWindowCode32K = 7;
constexpr uint32_t kPresetDictionary = 0x20;
constexpr int kMaxDistanceSymbols = 32;

/// Copies in whole steps, so up to kCopyStep bytes after the match are overwritten.
[[gnu::always_inline]] inline void CopyMatch(uint8_t* out, size_t distance, size_t length) {
    const uint8_t* from = out - distance;
    const uint8_t* const end = out + length;
    if (distance == 1) {
        const uint8_t value = *from;
        for (; out < end; out += kCopyStep) std::memset(out, value, kCopyStep);
        return;
    }
    // A short pattern is doubled until it is as long as a step.
    while (static_cast<size_t>(out - from) < kCopyStep && out < end) {
        const ptrdiff_t period = out - from;
        std::memmove(out, from, kCopyStep);
        out += period;
    }
    for (; out < end; out += kCopyStep, from += kCopyStep) std::memcpy(out, from, kCopyStep);
}

}  // namespace

/// Takes a byte of input only when its bits are needed.
class Inflater::CarefulReader {
public:
    explicit CarefulReader(Inflater& inflater) : input_(inflater.input_), source_(inflater.source_) {}

    uint32_t Bits(int count) {
        while (input_.bitCount < count) PullByte();
        const auto value = static_cast<uint32_t>(input_.bits & ((uint64_t{1} << count) - 1));
        input_.Drop(count);
        return value;
    }

    int Symbol(const HuffmanDecodeTable& table) {
        for (;; PullByte()) {
            const HuffmanDecodeTable::Entry entry = table.Find(input_.bits);
            if (entry.length != 0 && entry.length <= input_.bitCount) {
                input_.Drop(entry.length);
                return entry.symbol;
            }
            if (input_.bitCount >= kMaxCodeLength) throw EPngError("Bad Huffman Code Length");
        }
    }

    void SkipToByte() { input_.Drop(input_.bitCount % 8); }

    /// At least one byte and at most `limit`. The reader must stand at the start of a byte.
    std::span<const uint8_t> Bytes(size_t limit) {
        while (input_.next == input_.end) {
            const std::span<const uint8_t> piece = source_();
            input_.next = piece.data();
            input_.end = piece.data() + piece.size();
        }
        const size_t count = std::min<size_t>(limit, input_.end - input_.next);
        return {std::exchange(input_.next, input_.next + count), count};
    }

private:
    void PullByte() {
        input_.bits |= uint64_t{Bytes(1).front()} << input_.bitCount;
        input_.bitCount += 8;
    }

    Input& input_;
    const Source& source_;
};

/// Reads ahead a word at a time within the current piece. It works on a copy of the input, which can stay in registers.
class Inflater::FastReader {
public:
    explicit FastReader(const Input& input) : input_(input) {}

    /// Tops the bits up to at least 56, more than the longest item needs. False near the end of the piece.
    bool Refill() {
        uint64_t word;
        if (input_.end - input_.next < static_cast<ptrdiff_t>(sizeof word)) return false;
        std::memcpy(&word, input_.next, sizeof word);
        input_.bits |= word << input_.bitCount;
        input_.next += (63 - input_.bitCount) >> 3;
        input_.bitCount |= 56;
        return true;
    }

    uint32_t Bits(int count) {
        const auto value = static_cast<uint32_t>(input_.bits) & ((1u << count) - 1);
        input_.Drop(count);
        return value;
    }

    int Symbol(const HuffmanDecodeTable& table) {
        const HuffmanDecodeTable::Entry entry = table.Find(input_.bits);
        if (entry.length == 0) throw EPngError("Bad Huffman Code Length");
        input_.Drop(entry.length);
        return entry.symbol;
    }

    /// The input with the bytes that were read ahead given back.
    Input Rest() const {
        const int bitCount = input_.bitCount % 8;
        return {input_.next - input_.bitCount / 8, input_.end, input_.bits & ((1u << bitCount) - 1), bitCount};
    }

private:
    Input input_;
};

Inflater::Inflater(std::span<const uint8_t> firstPiece, Source source)
    : input_{firstPiece.data(), firstPiece.data() + firstPiece.size()},
      source_(std::move(source)),
      output_(kSlideLimit + kOvershoot),
      delivered_(kWindowSize),
      produced_(kWindowSize),
      adler_(kAdler32Start) {
    ReadStreamHeader();
    ReadBlockHeader();
}

void Inflater::Read(std::span<uint8_t> bytes) {
    while (!bytes.empty()) {
        if (delivered_ == produced_) Produce(bytes.size());
        const size_t count = std::min(bytes.size(), produced_ - delivered_);
        std::memcpy(bytes.data(), &output_[delivered_], count);
        adler_ = UpdateAdler32(adler_, bytes.first(count));
        delivered_ += count;
        bytes = bytes.subspan(count);
    }
}

void Inflater::EndStream() {
    // Blocks that hold nothing may follow the last data, as where an encoder flushed its output.
    for (;;) {
        const bool blockEnds =
            storedBlock_ ? storedBytesLeft_ == 0 : CarefulReader(*this).Symbol(literals_) == kEndOfBlock;
        if (!blockEnds) throw EPngError("Missing End Marker");
        if (lastBlock_) break;
        ReadBlockHeader();
    }
    CarefulReader reader(*this);
    reader.SkipToByte();
    adler_ = UpdateAdler32(adler_, std::span(output_).subspan(delivered_, produced_ - delivered_));
    uint32_t stored = 0;
    for (int byte = 0; byte < 4; ++byte) stored = stored << 8 | reader.Bits(8);
    if (stored != adler_) throw EPngError("Invalid Adler-32 Checksum");
}

void Inflater::ReadStreamHeader() {
    CarefulReader reader(*this);
    const uint32_t methodAndWindow = reader.Bits(8);
    const uint32_t flags = reader.Bits(8);
    if (methodAndWindow % 16 != kDeflateMethod) throw EPngError("Invalid Compression Method - Not (8) Deflate");
    if ((methodAndWindow * 256 + flags) % kHeaderCheckDivisor != 0) throw EPngError("Invalid IDAT flags");
    // A smaller window only promises nearer distances, which the window of 32K holds too.
    if (methodAndWindow / 16 > kWindowCode32K) throw EPngError("Invalid Compression Window");
    if (flags & kPresetDictionary) throw EPngError("Preset dictionary flag set");
}

void Inflater::ReadBlockHeader() {
    CarefulReader reader(*this);
    lastBlock_ = reader.Bits(1);
    const uint32_t type = reader.Bits(2);
    storedBlock_ = type == kStoredBlock;
    switch (type) {
        case kStoredBlock:
            return ReadStoredHeader();
        case kFixedBlock:
            return UseFixedCodes();
        case kDynamicBlock:
            return ReadDynamicCodes();
        default:
            throw EPngError("Invalid Compression Type");
    }
}

void Inflater::ReadStoredHeader() {
    CarefulReader reader(*this);
    reader.SkipToByte();
    storedBytesLeft_ = reader.Bits(16);
    if ((storedBytesLeft_ ^ reader.Bits(16)) != 0xFFFF) throw EPngError("Invalid Literal Count");
}

void Inflater::UseFixedCodes() {
    std::array<uint8_t, HuffmanDecodeTable::kMaxSymbols> lengths;
    lengths.fill(8);
    std::fill(&lengths[144], &lengths[256], 9);
    std::fill(&lengths[256], &lengths[280], 7);
    literals_.Build(lengths);
    lengths.fill(5);
    distances_.Build(std::span(lengths).first(kMaxDistanceSymbols));
}

void Inflater::ReadDynamicCodes() {
    CarefulReader reader(*this);
    const size_t literalCount = reader.Bits(5) + kFirstLengthSymbol;
    const size_t distanceCount = reader.Bits(5) + 1;
    const size_t codeLengthCount = reader.Bits(4) + kMinCodeLengthCodes;

    std::array<uint8_t, kCodeLengthOrder.size()> codeLengthLengths{};
    for (size_t i = 0; i < codeLengthCount; ++i) codeLengthLengths[kCodeLengthOrder[i]] = reader.Bits(3);
    HuffmanDecodeTable codeLengths;
    codeLengths.Build(codeLengthLengths);

    // The two sets are one sequence: a run may cross from the first into the second.
    std::array<uint8_t, HuffmanDecodeTable::kMaxSymbols + kMaxDistanceSymbols> lengths;
    const size_t total = literalCount + distanceCount;
    for (size_t filled = 0; filled < total;) {
        const int symbol = reader.Symbol(codeLengths);
        if (symbol < kRepeatPrevious) {
            lengths[filled++] = symbol;
            continue;
        }
        const size_t run = RunRange(symbol).base + reader.Bits(RunRange(symbol).extraBits);
        const bool repeats = symbol == kRepeatPrevious;
        if (filled + run > total || (repeats && filled == 0)) throw EPngError("Length Command Out of Range");
        std::fill_n(&lengths[filled], run, repeats ? lengths[filled - 1] : uint8_t{0});
        filled += run;
    }
    literals_.Build(std::span(lengths).first(literalCount));
    distances_.Build(std::span(lengths).subspan(literalCount, distanceCount));
}

/// Makes the wanted bytes, or as many as the buffer takes; the last match may add more.
void Inflater::Produce(size_t wanted) {
    if (produced_ >= kSlideLimit) {
        std::memcpy(output_.data(), &output_[produced_ - kWindowSize], kWindowSize);
        delivered_ = produced_ = kWindowSize;
    }
    const size_t goal = std::min(produced_ + wanted, kSlideLimit);
    while (produced_ < goal) {
        if (storedBlock_ ? CopyStored(goal) : DecodeSymbols(goal)) continue;
        if (lastBlock_) throw EPngError("Premature End-Of-File");
        ReadBlockHeader();
    }
}

/// False at the end of the block.
bool Inflater::CopyStored(size_t goal) {
    if (storedBytesLeft_ == 0) return false;
    const std::span<const uint8_t> bytes = CarefulReader(*this).Bytes(std::min(storedBytesLeft_, goal - produced_));
    std::ranges::copy(bytes, &output_[produced_]);
    produced_ += bytes.size();
    storedBytesLeft_ -= bytes.size();
    return true;
}

/// One literal or match. False at the end of the block.
template <typename Reader>
[[gnu::always_inline]] inline bool Inflater::DecodeItem(Reader& reader, uint8_t*& out) const {
    const int symbol = reader.Symbol(literals_);
    if (symbol < kEndOfBlock) {
        *out++ = static_cast<uint8_t>(symbol);
        return true;
    }
    if (symbol == kEndOfBlock) return false;

    const size_t lengthSymbol = symbol - kFirstLengthSymbol;
    if (lengthSymbol >= kLengthRanges.size()) throw EPngError("Invalid Huffman Literal Value");
    const size_t length = kLengthRanges[lengthSymbol].base + reader.Bits(kLengthRanges[lengthSymbol].extraBits);
    const size_t distanceSymbol = reader.Symbol(distances_);
    if (distanceSymbol >= kDistanceRanges.size()) throw EPngError("Invalid Huffman Distance Value");
    const ValueRange& distance = kDistanceRanges[distanceSymbol];
    CopyMatch(out, distance.base + reader.Bits(distance.extraBits), length);
    out += length;
    return true;
}

/// Decodes towards the goal, at least one item. False at the end of the block.
bool Inflater::DecodeSymbols(size_t goal) {
    uint8_t* out = &output_[produced_];
    const uint8_t* const end = &output_[goal];
    bool inBlock = true;

    FastReader fast(input_);
    while (inBlock && out < end && fast.Refill()) inBlock = DecodeItem(fast, out);
    input_ = fast.Rest();

    if (inBlock && out < end) {
        CarefulReader careful(*this);
        inBlock = DecodeItem(careful, out);
    }
    produced_ = out - output_.data();
    return inBlock;
}

}  // namespace tav

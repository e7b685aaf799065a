/*
 * Write adds bytes to input_, and Parse turns them into literals and matches whose symbols are
 * counted as they are recorded. Once a block is full, WriteBlock builds its codes from those
 * counts and sends the items through PutBits to output_, which the sink receives after each block.
 * Positions count from the start of the stream, so the hash chains stay valid when old input is
 * dropped. Finish comes last, since it marks the final block and appends the checksum.
 */
#include "imagefile/png/deflater.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace tav {

using namespace deflate;

namespace {

constexpr uint8_t kStreamHeader[] = {0x78, 0x9C};  // deflate, a 32 KB window, the default level
constexpr int64_t kWindow = kWindowSize;
// Until Finish, Parse leaves this many bytes unparsed. That is more than the longest match and a
// hash need, so each choice is the same however the input is cut.
constexpr int64_t kLookAhead = 512;
constexpr int64_t kSlideDistance = 4 * kWindow;
constexpr int64_t kNoPosition = -kWindow - 1;  // out of reach from anywhere
constexpr int kHashBitsPerByte = 5;
constexpr int kMinMatch = 3;
// A length of 257 is sent as 227 plus 30, so symbol 285, which stands for 258, is never counted.
// This keeps the alphabet below the 286 used symbols at which LimitLengths throws.
constexpr int kMaxMatch = 257;
constexpr int kMaxCandidates = 128;
constexpr int kFullBlockEntries = 16383;  // a literal counts one, a match two
constexpr int kMaxCodeLengthCodeLength = 7;
constexpr int kLongestZeroRun = 138;

// Only the low five bits of each byte count, so 'A' and 'a' hash alike and candidates must still
// be compared.
int Hash(const uint8_t* bytes) {
    constexpr int kMask = (1 << kHashBitsPerByte) - 1;
    return (bytes[0] & kMask) | (bytes[1] & kMask) << kHashBitsPerByte | (bytes[2] & kMask) << 2 * kHashBitsPerByte;
}

int CommonLength(const uint8_t* first, const uint8_t* second, int limit) {
    int length = 0;
    for (uint64_t a, b; length + 8 <= limit; length += 8) {
        std::memcpy(&a, first + length, sizeof a);
        std::memcpy(&b, second + length, sizeof b);
        if (a != b) return length + std::countr_zero(a ^ b) / 8;
    }
    while (length < limit && first[length] == second[length]) ++length;
    return length;
}

/// The index of the range that holds the value.
int RangeOf(std::span<const ValueRange> ranges, int value) {
    return static_cast<int>(std::ranges::upper_bound(ranges, value, {}, &ValueRange::base) - ranges.begin()) - 1;
}

/// A symbol of the code-length alphabet, with the length of its run when it stands for one.
struct LengthCommand {
    int symbol;
    int run = 0;
};

/// Only zeros are sent as runs.
void AppendCommands(std::span<const uint8_t> lengths, std::vector<LengthCommand>& commands) {
    const int count = static_cast<int>(lengths.size());
    for (int i = 0; i < count;) {
        int zeros = 0;
        while (zeros < kLongestZeroRun && i + zeros < count && lengths[i + zeros] == 0) ++zeros;
        if (zeros < RunRange(kShortZeroRun).base) {
            commands.push_back({lengths[i++]});
            continue;
        }
        // Ten zeros take symbol 17 and eleven take 18; of 140 zeros, 138 form one run and two go
        // singly.
        commands.push_back({zeros < RunRange(kLongZeroRun).base ? kShortZeroRun : kLongZeroRun, zeros});
        i += zeros;
    }
}

}  // namespace

Deflater::Deflater(Sink sink)
    : sink_(std::move(sink)),
      newestWithHash_(size_t{1} << kMinMatch * kHashBitsPerByte, kNoPosition),
      olderWithSameHash_(kWindowSize, kNoPosition) {
    for (uint8_t byte : kStreamHeader) PutBits(byte, 8);
}

void Deflater::Write(std::span<const uint8_t> bytes) {
    adler_ = UpdateAdler32(adler_, bytes);
    // Drops input that no match can reach, at least 128 KB at a time so that the rest is not moved
    // on every call. With inputStart_ 0 and position_ 200000, 167232 bytes go and the 32768 before
    // position_ stay.
    if (const int64_t outOfReach = position_ - kWindow - inputStart_; outOfReach >= kSlideDistance) {
        input_.erase(input_.begin(), input_.begin() + outOfReach);
        inputStart_ += outOfReach;
    }
    input_.insert(input_.end(), bytes.begin(), bytes.end());
    Parse(kLookAhead);
}

void Deflater::Finish() {
    Parse(0);
    WriteBlock(true);
    // Pads to a whole byte: 3 pending bits get 5 more, and none pending get none.
    PutBits(0, (8 - bitCount_) % 8);
    for (int shift = 24; shift >= 0; shift -= 8) PutBits(adler_ >> shift & 0xFF, 8);
    FlushOutput();
}

void Deflater::Parse(int64_t bytesToKeep) {
    while (InputEnd() - position_ > bytesToKeep) {
        if (blockEntries_ >= kFullBlockEntries) WriteBlock(false);
        const Item item = FindItem();
        Record(item);
        Advance(item.distance == 0 ? 1 : item.lengthOrByte);
    }
}

/// The longest match, the nearest of equal ones; else a literal. A match never overlaps the bytes that it stands for.
Deflater::Item Deflater::FindItem() const {
    const uint8_t* const here = At(position_);
    const int limit = static_cast<int>(std::min<int64_t>(kMaxMatch, InputEnd() - position_));
    Item best{*here, 0};
    if (limit < kMinMatch) return best;

    int bestLength = kMinMatch - 1;
    int64_t candidate = newestWithHash_[Hash(here)];
    // kNoPosition ends a chain, as its distance exceeds the window even at position 0. Keeping
    // bestLength below limit also keeps the read of here[bestLength] inside the input.
    for (int tried = 0; tried < kMaxCandidates && position_ - candidate <= kWindow && bestLength < limit; ++tried) {
        const int distance = static_cast<int>(position_ - candidate);
        if (here[bestLength] == here[bestLength - distance]) {
            // The cap at the distance prevents overlap: a stream that opens with a long run of
            // zeros gives three literals, then matches of 3, 6 and 12.
            const int length = CommonLength(here - distance, here, std::min(limit, distance));
            if (length > bestLength) {
                bestLength = length;
                best = {static_cast<uint16_t>(length), static_cast<uint16_t>(distance)};
            }
        }
        // The slot still belongs to this candidate: the position that reuses it lies 32768 further
        // on and has not been hashed yet.
        candidate = olderWithSameHash_[static_cast<size_t>(candidate) % kWindowSize];
    }
    return best;
}

void Deflater::Record(Item item) {
    items_.push_back(item);
    if (item.distance == 0) {
        literals_.Count(item.lengthOrByte);
        blockEntries_ += 1;
    } else {
        literals_.Count(kFirstLengthSymbol + RangeOf(kLengthRanges, item.lengthOrByte));
        distances_.Count(RangeOf(kDistanceRanges, item.distance));
        blockEntries_ += 2;
    }
}

/// Puts each position passed at the front of its hash chain. The last two of the stream can begin no match.
void Deflater::Advance(int count) {
    const int64_t hashedEnd = std::min(position_ + count, InputEnd() - (kMinMatch - 1));
    for (int64_t passed = position_; passed < hashedEnd; ++passed) {
        int64_t& newest = newestWithHash_[Hash(At(passed))];
        olderWithSameHash_[static_cast<size_t>(passed) % kWindowSize] = std::exchange(newest, passed);
    }
    position_ += count;
}

void Deflater::WriteBlock(bool last) {
    // Counted before Build so that the marker gets a code, even in a block without items.
    literals_.Count(kEndOfBlock);
    literals_.Build(kMaxCodeLength);
    distances_.Build(kMaxCodeLength);

    PutBits(last, 1);
    PutBits(kDynamicBlock, 2);
    WriteCodeLengths();
    for (Item item : items_) WriteItem(item);
    PutSymbol(literals_, kEndOfBlock);
    FlushOutput();

    items_.clear();
    blockEntries_ = 0;
    literals_.ClearFrequencies();
    distances_.ClearFrequencies();
}

void Deflater::WriteCodeLengths() {
    std::vector<LengthCommand> commands;
    AppendCommands(literals_.UsedLengths(), commands);
    AppendCommands(distances_.UsedLengths(), commands);
    HuffmanEncodeTable codeLengths;
    for (const LengthCommand& command : commands) codeLengths.Count(command.symbol);
    codeLengths.Build(kMaxCodeLengthCodeLength);

    // The end-of-block symbol has a nonzero length, so some symbol from 1 to 15 is in use. Those
    // stand behind the first four in the order, so the loop stops with a count of at least 5.
    size_t codeLengthCount = kCodeLengthOrder.size();
    while (codeLengths.Length(kCodeLengthOrder[codeLengthCount - 1]) == 0) --codeLengthCount;

    PutBits(literals_.UsedLengths().size() - kFirstLengthSymbol, 5);
    PutBits(distances_.UsedLengths().size() - 1, 5);
    PutBits(codeLengthCount - kMinCodeLengthCodes, 4);
    for (size_t i = 0; i < codeLengthCount; ++i) PutBits(codeLengths.Length(kCodeLengthOrder[i]), 3);
    for (const auto [symbol, run] : commands) {
        PutSymbol(codeLengths, symbol);
        if (run != 0) PutBits(run - RunRange(symbol).base, RunRange(symbol).extraBits);
    }
}

void Deflater::WriteItem(Item item) {
    if (item.distance == 0) return PutSymbol(literals_, item.lengthOrByte);

    const int length = RangeOf(kLengthRanges, item.lengthOrByte);
    PutSymbol(literals_, kFirstLengthSymbol + length);
    // Length 14 goes out as symbol 266 and one extra bit of 1, distance 100 as symbol 13 and 3 in
    // five bits.
    PutBits(item.lengthOrByte - kLengthRanges[length].base, kLengthRanges[length].extraBits);
    const int distance = RangeOf(kDistanceRanges, item.distance);
    PutSymbol(distances_, distance);
    PutBits(item.distance - kDistanceRanges[distance].base, kDistanceRanges[distance].extraBits);
}

// At most 7 bits are pending, so 25 more fit in the register. Bits of the value above count would
// corrupt what follows.
void Deflater::PutBits(uint32_t value, int count) {
    bits_ |= value << bitCount_;
    for (bitCount_ += count; bitCount_ >= 8; bitCount_ -= 8, bits_ >>= 8) output_.push_back(bits_ & 0xFF);
}

void Deflater::FlushOutput() {
    sink_(output_);
    output_.clear();
}

}  // namespace tav

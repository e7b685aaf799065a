/*
 * Decoding and encoding both number codes by length and then by symbol, so the lengths alone are
 * enough to rebuild a code. For decoding, Build fills a direct table for codes of up to 11 bits
 * and the runs that FindLongCode searches for longer ones. For encoding, symbols are counted
 * first; Build then finds, limits and checks the lengths before it assigns codes, and reports
 * failure as EPngError.
 */
#include "imagefile/png/huffman_tables.h"

#include <algorithm>
#include <vector>

#include "imagefile/png/png_error.h"

namespace tav {

using deflate::kMaxCodeLength;
using deflate::ReverseBits;

void HuffmanDecodeTable::Build(std::span<const uint8_t> lengths) {
    runs_.fill({});
    for (uint8_t length : lengths)
        if (length != 0) ++runs_[length].count;
    // Lengths 2, 1, 3, 3 give lengths 1 to 3 the first codes 0, 2 and 6 and the first indexes 0, 1
    // and 2. Zero lengths were not counted above, so the sums start from 0.
    for (int length = 1; length <= kMaxCodeLength; ++length) {
        const Run& shorter = runs_[length - 1];
        runs_[length].firstCode = (shorter.firstCode + shorter.count) << 1;
        runs_[length].firstIndex = shorter.firstIndex + shorter.count;
    }

    shortCodes_.fill({});
    std::array<int, kMaxCodeLength + 1> placed{};
    for (uint16_t symbol = 0; symbol < lengths.size(); ++symbol) {
        const uint8_t length = lengths[symbol];
        if (length == 0) continue;
        const int rank = placed[length]++;
        symbols_[runs_[length].firstIndex + rank] = symbol;
        const int code = runs_[length].firstCode + rank;
        // A third code of one bit would be 2, which does not fit; reversed, it would lose its top
        // bit and take another symbol's slots.
        const bool overSubscribed = code >= 1 << length;
        if (length > kShortCodeBits || overSubscribed) continue;
        // The bits above a short code may be anything, so it fills each slot whose low bits match:
        // 110 reversed is 3, which takes slots 3, 11, 19 and so on.
        for (size_t slot = ReverseBits(code, length); slot < shortCodes_.size(); slot += size_t{1} << length)
            shortCodes_[slot] = {symbol, length};
    }
}

HuffmanDecodeTable::Entry HuffmanDecodeTable::FindLongCode(uint32_t bits) const {
    // Reversal puts the bit sent first on top, so a right shift leaves the leading bits as a
    // number to compare with firstCode.
    const int longest = ReverseBits(bits, kMaxCodeLength);
    for (uint16_t length = kShortCodeBits + 1; length <= kMaxCodeLength; ++length) {
        const Run& run = runs_[length];
        const int rank = (longest >> (kMaxCodeLength - length)) - run.firstCode;
        if (rank >= 0 && rank < run.count) return {symbols_[run.firstIndex + rank], length};
    }
    return {};
}

void HuffmanEncodeTable::Build(int maxLength) {
    FindOptimalLengths();
    LimitLengths(maxLength);
    CheckLengths(maxLength);
    AssignCodes(maxLength);
}

std::span<const uint8_t> HuffmanEncodeTable::UsedLengths() const {
    size_t count = lengths_.size();
    while (count > 1 && lengths_[count - 1] == 0) --count;
    return std::span(lengths_).first(count);
}

/// Merges the two rarest groups of symbols until one is left; each merge adds a bit to the codes of both.
void HuffmanEncodeTable::FindOptimalLengths() {
    struct Group {
        uint32_t frequency;
        int leader;
    };
    constexpr int kNoMember = -1;
    const auto isTakenLater = [](const Group& a, const Group& b) {
        return a.frequency != b.frequency ? a.frequency > b.frequency : a.leader < b.leader;
    };

    lengths_.fill(0);
    std::vector<Group> groups;
    for (int symbol = 0; symbol < kMaxSymbols; ++symbol)
        if (frequencies_[symbol] != 0) groups.push_back({frequencies_[symbol], symbol});
    // A lone symbol is never merged and would keep length 0, which CheckLengths rejects.
    if (groups.size() == 1) lengths_[groups.front().leader] = 1;
    std::ranges::sort(groups, isTakenLater);

    std::array<int, kMaxSymbols> nextMember;
    nextMember.fill(kNoMember);
    while (groups.size() > 1) {
        const Group first = groups.back();
        const Group second = groups[groups.size() - 2];
        groups.resize(groups.size() - 2);

        int last = first.leader;
        while (nextMember[last] != kNoMember) last = nextMember[last];
        nextMember[last] = second.leader;
        for (int member = first.leader; member != kNoMember; member = nextMember[member]) ++lengths_[member];

        const Group merged{first.frequency + second.frequency, first.leader};
        groups.insert(std::ranges::upper_bound(groups, merged, isTakenLater), merged);
    }
}

/// Shortens the tree as ITU-T T.81, Annex K.3 does; the symbols keep their order of length.
void HuffmanEncodeTable::LimitLengths(int maxLength) {
    std::vector<int> symbols;
    std::array<int, UINT8_MAX + 1> codesOfLength{};
    for (int symbol = 0; symbol < kMaxSymbols; ++symbol) {
        if (lengths_[symbol] == 0) continue;
        symbols.push_back(symbol);
        ++codesOfLength[lengths_[symbol]];
    }
    if (symbols.size() >= kMaxSymbols) throw EPngError("INTERNAL ERROR - Too many codes defined");

    // With a limit of 7, one code each of lengths 1 to 7 and two of 8 become one each of 1 to 5
    // and four of 7. Codes longer than twice the limit are not shortened, and CheckLengths then
    // throws.
    for (int length = 2 * maxLength; length > maxLength; --length) {
        while (codesOfLength[length] > 0) {
            // Of two siblings, one takes their parent's place and the other pairs up with a shorter code.
            int shorter = length - 2;
            while (codesOfLength[shorter] == 0) --shorter;
            codesOfLength[length] -= 2;
            codesOfLength[length - 1] += 1;
            codesOfLength[shorter + 1] += 2;
            codesOfLength[shorter] -= 1;
        }
    }

    // Equal lengths stay in symbol order, and no symbol gets a longer code than one whose length
    // was greater before.
    std::ranges::stable_sort(symbols, {}, [this](int symbol) { return lengths_[symbol]; });
    uint8_t length = 1;
    for (int symbol : symbols) {
        while (codesOfLength[length] == 0) ++length;
        --codesOfLength[length];
        lengths_[symbol] = length;
    }
}

void HuffmanEncodeTable::CheckLengths(int maxLength) const {
    for (int symbol = 0; symbol < kMaxSymbols; ++symbol) {
        if (frequencies_[symbol] != 0 && lengths_[symbol] == 0)
            throw EPngError("INTERNAL ERROR - Missing Huffman Code Size");
        if (lengths_[symbol] > maxLength) throw EPngError("Invalid Huffman Code Generated");
    }
}

void HuffmanEncodeTable::AssignCodes(int maxLength) {
    uint32_t code = 0;
    // Lengths 2, 1, 3, 3 give 10, 0, 110 and 111 before reversal. A full code ends with code equal
    // to 1 << length, here 8, so only a larger value means too many codes.
    for (int length = 1; length <= maxLength; ++length, code <<= 1) {
        for (int symbol = 0; symbol < kMaxSymbols; ++symbol)
            if (lengths_[symbol] == length) codes_[symbol] = ReverseBits(code++, length);
        if (code > 1u << length) throw EPngError("INTERNAL ERROR - Duplicate Huffman Code");
    }
}

}  // namespace tav

// A line is decoded into its changing elements, which are then painted and serve the next line as its reference.
#include <tav/fax_codec.hpp>

#include <algorithm>
#include <bit>
#include <cstring>

#include "imagefile/base/settings.h"
#include "imagefile/codecs/bit_order.h"
#include "imagefile/codecs/fax_codes.h"

using namespace tav::fax;

namespace {

/// What the trees hold besides run lengths, vertical offsets and the numbers of the uncompressed-mode codes.
enum Leaf {
    // Never stored in a tree: ReadCode returns it when fewer bits are left than the code found
    // would need.
    kLeafNoInput = -1,
    kLeafEol = -2,
    kLeafEmpty = -3,
    kLeafUncompressed = -4,
    // These two share the tree of modes with the vertical codes, whose values run from 0 to 2 *
    // kMaxVerticalOffset, so they have to stay above that range.
    kLeafPass = 10,
    kLeafHorizontal = 11
};

constexpr int kFiveWhitePixels = 5;
// In uncompressed mode, codes 0 to 4 stand for that many white pixels and a black one, 5 for five
// white ones. From 6 on a code leaves the mode, after code - 6 white pixels.
constexpr int kFirstExitCode = 6;
constexpr int kEolBits = 12;
constexpr int kEolCode = 1;

/// Gives the entries without a code the length at which a walk down the tree would find its branch empty.
void MeasureEmptyBranches(std::span<HuffNodeTag> branch, WORD depth) {
    // At depth d a branch has size >> d entries. If none of them has a code, d bits are enough to
    // know that the input is damaged. With this length ReadCode can tell damage from data that
    // merely end too early.
    if (std::ranges::all_of(branch, [](HuffNodeTag node) { return node.length == 0; })) {
        std::ranges::fill(branch, HuffNodeTag{kLeafEmpty, depth});
    } else if (branch.front().length != depth || depth == 0) {
        // An entry whose length equals the depth belongs to a code that fills the whole branch, so
        // the walk ends there. At depth 0 a length of 0 means an entry without a code, so the root
        // is split in any case.
        MeasureEmptyBranches(branch.first(branch.size() / 2), depth + 1);
        MeasureEmptyBranches(branch.last(branch.size() / 2), depth + 1);
    }
}

}  // namespace

// Lookup tables rather than linked trees: the next n bits of input index a table of 2^n entries,
// and the entry gives the value and true length of the code. Sizes must be powers of two, and n no
// less than the longest code installed.
struct CG3G4::Trees {
    std::array<HuffNodeTag, 1 << 12> white{};
    std::array<HuffNodeTag, 1 << 13> black{};
    std::array<HuffNodeTag, 1 << 12> modes{};
    std::array<HuffNodeTag, 1 << 11> uncompressed{};

    Trees() {
        InstallRuns(white, kWhiteTerminating, kWhiteMakeUp);
        InstallRuns(black, kBlackTerminating, kBlackMakeUp);
        // The value is the index in kVertical, so the offset from b1 is the value less
        // kMaxVerticalOffset. The encoder indexes the same array the other way round.
        InstallSeries(modes, kVertical, 0, 1);
        InstallNodeHuffTree(modes, kPass, kLeafPass);
        InstallNodeHuffTree(modes, kHorizontal, kLeafHorizontal);
        InstallNodeHuffTree(modes, kUncompressedFrom1D, kLeafUncompressed);
        InstallNodeHuffTree(modes, kUncompressedFrom2D, kLeafUncompressed);
        InstallSeries(uncompressed, kUncompressed, 0, 1);
        for (const auto tree : std::initializer_list<std::span<HuffNodeTag>>{white, black, modes, uncompressed}) {
            // Only the zeros of an EOL are a code here. Fill bits may come before its closing 1,
            // so FinishEol reads that separately.
            InstallNodeHuffTree(tree, kEolZeros, kLeafEol);
            // Must follow the last installation, because a length of 0 is what marks an entry as
            // unused.
            MeasureEmptyBranches(tree, 0);
        }
    }

    static void InstallSeries(std::span<HuffNodeTag> tree, std::span<const GXRunLenghts> codes, int value, int step) {
        for (const GXRunLenghts code : codes) {
            InstallNodeHuffTree(tree, code, value);
            value += step;
        }
    }

    static void InstallRuns(std::span<HuffNodeTag> tree, std::span<const GXRunLenghts> terminating,
                            std::span<const GXRunLenghts> makeUp) {
        InstallSeries(tree, terminating, 0, 1);
        // Make-up codes count in whole steps from the first step on, so makeUp[0] stands for
        // kMakeUpStep pixels and makeUp[1] for twice as many.
        InstallSeries(tree, makeUp, kMakeUpStep, kMakeUpStep);
        InstallSeries(tree, kExtendedMakeUp, kFirstExtendedMakeUp, kMakeUpStep);
        InstallNodeHuffTree(tree, kUncompressedFrom1D, kLeafUncompressed);
    }
};

// Codes are left-aligned in 16 bits. A code fills all entries that begin with its bits: one of 4
// bits in a table of 4,096 takes 4096 >> 4 = 256 entries in a row, so whatever bits follow it in
// the input, the lookup finds it.
void CG3G4::InstallNodeHuffTree(std::span<HuffNodeTag> tree, GXRunLenghts code, int value) {
    const int indexBits = std::countr_zero(tree.size());
    std::ranges::fill(tree.subspan(code.code >> (16 - indexBits), tree.size() >> code.length),
                      HuffNodeTag{static_cast<int16_t>(value), code.length});
}

const CG3G4::Trees& CG3G4::BuildHuffTree() {
    // Built at the first call and shared by all decoders; the language makes this initialization
    // safe between threads.
    static const Trees trees;
    return trees;
}

tagTAVERR CG3G4::DecodeInit(CodecReadFn read, void* context, int width, int compression, int t4Options, int fillOrder,
                            int /*rowsPerStrip*/) {
    const bool group3 = compression == kGroup3 || compression == kGroup3TwoDimensional;
    const bool twoDimensional = compression == kGroup3TwoDimensional || (t4Options & kOptionTwoDimensional);
    // A compression that is neither Huffman nor Group 3 is taken as Group 4.
    Coding coding = compression == kHuffman ? Coding::Huffman : Coding::Group4;
    if (group3) coding = twoDimensional ? Coding::Group3TwoDimensional : Coding::Group3;
    // Allocate resets the whole object first, so the fields below can only be set after it.
    if (const tagTAVERR error = Allocate(width, coding)) return error;

    read_ = read;
    context_ = context;
    eolPresent_ = group3;
    endOfBlock_ = coding == Coding::Group4;
    // Fill bits may also stand before the end-of-block mark; our own encoder puts them there.
    eolByteAligned_ = endOfBlock_ || (group3 && (t4Options & kOptionFillBits));
    lowBitFirst_ = fillOrder == TAV_FILL_LOW_BIT_FIRST;
    return TAV_OK;
}

tagTAVERR CG3G4::DecodeInit2(CodecReadFn read, void* context, int width, int k, BOOL eolPresent, BOOL eolByteAligned,
                             BOOL endOfBlock, int maxErrors) {
    // The sign of k picks the coding: negative for Group 4, zero for one-dimensional and positive
    // for mixed Group 3.
    const int compression = k < 0 ? kGroup4 : k > 0 ? kGroup3TwoDimensional : kGroup3;
    const int fillOrder = tav::ImfGlobals().singleFileFillOrder;
    if (const tagTAVERR error = DecodeInit(read, context, width, compression, 0, fillOrder, k)) return error;
    // DecodeInit has derived these flags from the coding; the caller's values replace them and so
    // must come second.
    eolPresent_ = eolPresent;
    eolByteAligned_ = eolByteAligned;
    endOfBlock_ = endOfBlock;
    maxErrors_ = maxErrors;
    return TAV_OK;
}

// Drops bits and input left over, so that decoding can start afresh with the same width and
// options.
void CG3G4::Reset() {
    bits_ = 0;
    bitCount_ = 0;
    bufferPosition_ = bufferFill_ = 0;
    uncompressed_ = pendingBlack_ = false;
    pendingWhite_ = 0;
    errors_ = 0;
    if (coding_ == Coding::Group4 && width_ > 0) {
        // An empty list closed with the width is a white line, against which Group 4 codes its
        // first line. Group 3 gets no such reset.
        reference_.Clear();
        reference_.Close();
    }
}

int CG3G4::readByte() {
    if (bufferPosition_ == bufferFill_) {
        bufferPosition_ = 0;
        // A negative count from the reader is treated like the end of the data. Position and fill
        // are then both 0, so a later call asks the reader again.
        bufferFill_ = std::max(0, read_(context_, buffer_.data(), static_cast<int>(buffer_.size())));
        if (bufferFill_ == 0) return kNoInput;
        if (lowBitFirst_) tav::ReverseBitsOfEachByte({buffer_.data(), bufferFill_});
    }
    return buffer_[bufferPosition_++];
}

/// Takes in at least 32 more bits, as far as the data have them. At most 32 may be left from before.
void CG3G4::FillBits() {
    if (uint32_t word; bufferFill_ - bufferPosition_ >= sizeof word) {
        std::memcpy(&word, &buffer_[bufferPosition_], sizeof word);
        bufferPosition_ += sizeof word;
        // Pending bits are left-aligned in bits_, the next one at bit 63, with zeros below the
        // last. With 10 pending the word is shifted by 22 and takes bits 53 to 22, right behind
        // them. More than 32 pending would make the shift negative.
        bits_ |= uint64_t{__builtin_bswap32(word)} << (32 - bitCount_);
        bitCount_ += 32;
        return;
    }
    // With less than a word left in the buffer, single bytes carry on across a refill, as long as
    // there is room for 8 more bits.
    for (int byte; bitCount_ <= 56 && (byte = readByte()) != kNoInput; bitCount_ += 8) {
        bits_ |= static_cast<uint64_t>(byte) << (56 - bitCount_);
    }
}

int CG3G4::ReadBit() {
    if (bitCount_ == 0) FillBits();
    if (bitCount_ == 0) return kNoInput;
    const int bit = static_cast<int>(bits_ >> 63);
    bits_ <<= 1;
    --bitCount_;
    return bit;
}

// Only looks ahead: the bits stay in place, and the caller uses them up with FindNext1 if they are
// an EOL.
int CG3G4::readNext12Bit() {
    if (bitCount_ < kEolBits) FillBits();
    return bitCount_ < kEolBits ? kNoInput : static_cast<int>(bits_ >> (64 - kEolBits));
}

// Uses up any zeros and the 1 after them. The loop also ends on kNoInput, which is not 0.
bool CG3G4::FindNext1() {
    int bit = 0;
    while (bit == 0) bit = ReadBit();
    return bit != kNoInput;
}

inline int CG3G4::ReadCode(std::span<const HuffNodeTag> tree) {
    const int indexBits = std::countr_zero(tree.size());
    if (bitCount_ < indexBits) FillBits();
    // Near the end of the data the missing low bits are zeros, so the entry may belong to a code
    // that is not all there. The test of its length catches that: with 5 bits left, an entry of 7
    // bits gives kLeafNoInput and uses up nothing.
    const HuffNodeTag node = tree[bits_ >> (64 - indexBits)];
    if (node.length > bitCount_) return kLeafNoInput;
    bits_ <<= node.length;
    bitCount_ -= node.length;
    return node.value;
}

/// A run with its make-up codes, or the negative leaf that came in its place.
inline int CG3G4::ReadRun(const Trees& trees, Colour colour) {
    for (int run = 0;;) {
        const int value = colour == kWhite ? ReadCode(trees.white) : ReadCode(trees.black);
        // Make-up codes already read are dropped with the line's run; the caller sees just the
        // leaf.
        if (value < 0) return value;
        // Make-up codes may follow each other without end, so the sum is held down to keep it from
        // overflowing. Anything above the width stays above it, and the callers cut or reject such
        // a run.
        run = std::min(run, width_ + 1) + value;
        // A terminating code, even one for 0 pixels, is what ends a run.
        if (value < kMakeUpStep) return run;
    }
}

CG3G4::Outcome CG3G4::ReadEOL() {
    if (bitCount_ < kEolZeros.length) FillBits();
    // The EOL is optional: if other bits come first, none are used up and the line begins here. At
    // the end of the data bits_ is all zeros, which goes on to FindNext1 and comes out as
    // OutOfInput.
    if (bits_ >> (64 - kEolZeros.length) != 0) return Outcome::Good;
    if (!FindNext1()) return Outcome::OutOfInput;
    // Input is taken in by whole bytes, so bitCount_ is a multiple of 8 exactly when the next bit
    // begins a byte.
    return eolByteAligned_ && bitCount_ % 8 != 0 ? Outcome::Bad : Outcome::Good;
}

bool CG3G4::ReadEOFB() {
    for (int eol = 0; eol < 2; ++eol) {
        if (readNext12Bit() != kEolCode) return false;
        // Uses up the EOL just seen. If the second one is missing, the first is gone all the same.
        FindNext1();
    }
    return true;
}

/// Reads the 1 that closes an EOL whose zeros came up as a code.
CG3G4::Outcome CG3G4::FinishEol() {
    // With byte alignment, fill zeros may come before the 1; without it the very next bit has to
    // be the 1.
    if (eolByteAligned_) return FindNext1() ? Outcome::Good : Outcome::OutOfInput;
    const int bit = ReadBit();
    if (bit == kNoInput) return Outcome::OutOfInput;
    return bit == 1 ? Outcome::Good : Outcome::Bad;
}

CG3G4::Outcome CG3G4::SkipEolInOneDimensionalLine() {
    if (const Outcome outcome = FinishEol(); outcome != Outcome::Good) return outcome;
    // An EOL is accepted once per line and before its first pixel; anywhere else it means that the
    // line is damaged.
    if (position_ > 0 || eolOnLine_) return Outcome::Bad;
    if (endOfBlock_) return Outcome::EndOfBlock;
    eolOnLine_ = true;
    const int tagBit = ReadBit();
    if (tagBit == kNoInput) return Outcome::OutOfInput;
    return !eolByteAligned_ || (tagBit == 1 && bitCount_ % 8 == 0) ? Outcome::Good : Outcome::Bad;
}

CG3G4::Outcome CG3G4::SkipEolInTwoDimensionalLine() {
    if (!eolPresent_ && !endOfBlock_) return Outcome::Bad;
    if (const Outcome outcome = FinishEol(); outcome != Outcome::Good) return outcome;
    // Two EOLs in a row end the block even in the middle of a line, so this test comes before the
    // one of the position.
    if (endOfBlock_ && readNext12Bit() == kEolCode) return Outcome::EndOfBlock;
    if (position_ > 0 || eolOnLine_) return Outcome::Bad;
    if (endOfBlock_) return Outcome::EndOfBlock;
    eolOnLine_ = true;
    return Outcome::Good;
}

CG3G4::Outcome CG3G4::decodeG31D() {
    const Trees& trees = BuildHuffTree();
    while (position_ < width_) {
        // Runs of length 0 add entries without moving on, so the width alone would not bound the
        // list.
        if (current_.IsFull()) return Outcome::Bad;
        const int run = ReadRun(trees, current_.NextColour());
        if (run >= 0) {
            // A run past the edge is cut off here, whereas the horizontal mode of decodeG32D
            // rejects it.
            position_ = std::min(position_ + run, width_);
            current_.Add(position_);
            continue;
        }
        Outcome outcome = run == kLeafNoInput ? Outcome::OutOfInput : Outcome::Bad;
        if (run == kLeafEol) outcome = SkipEolInOneDimensionalLine();
        if (run == kLeafUncompressed) {
            // Set before the call, because decodeuncomp goes on reading codes only while this is
            // true.
            uncompressed_ = true;
            outcome = decodeuncomp();
        }
        if (outcome != Outcome::Good) return outcome;
    }
    return Outcome::Good;
}

// As in T.4, a0 is the last change decoded, a1 and a2 are the next two, b1 is the first change of the reference line
// right of a0 that turns to the other colour, and b2 the one after it.
CG3G4::Outcome CG3G4::decodeG32D() {
    const Trees& trees = BuildHuffTree();
    const int width = width_;
    // At the start of a line a0 is the imaginary pixel before column 0. With 0 instead, a
    // reference line that begins in black, with its first change at 0, would have that change
    // skipped.
    const auto resumedA0 = [this] { return position_ == 0 && current_.Count() == 0 ? -1 : position_; };
    int a0 = resumedA0();
    // Even entries turn to black and odd ones to white, so b1 moves in steps of two to keep its
    // colour. The closing entries, equal to the width, stop the search.
    const int32_t* b1 = reference_.Data() + current_.NextColour();

    while (a0 < width) {
        if (current_.IsFull()) return Outcome::Bad;
        while (*b1 <= a0) b1 += 2;

        const int mode = ReadCode(trees.modes);
        if (mode >= 0 && mode <= 2 * kMaxVerticalOffset) {
            // With the 3 of T.4 as kMaxVerticalOffset, a value of 5 puts a1 two columns right of
            // b1.
            const int a1 = *b1 + mode - kMaxVerticalOffset;
            if (a1 < position_ || a1 > width) return Outcome::Bad;
            current_.Add(a1);
            position_ = a0 = a1;
            // The next change has the other colour, so b1 goes to a neighbour, and to the earlier
            // one, as that may still lie right of a0. With reference changes 10 and 20 and a1 =
            // 10, b1 steps from 10 back to a guard of -1, and the search then takes it on to 20.
            --b1;
        } else if (mode == kLeafHorizontal) {
            const Colour colour = current_.NextColour();
            const int first = ReadRun(trees, colour);
            const int second = first < 0 ? first : ReadRun(trees, colour == kWhite ? kBlack : kWhite);
            if (second < 0) return second == kLeafNoInput ? Outcome::OutOfInput : Outcome::Bad;
            // Counted from position_ and not from a0, which may be -1.
            const int a1 = position_ + first;
            const int a2 = a1 + second;
            if (a2 > width) return Outcome::Bad;
            // Two changes leave the colour as it was, so b1 keeps its parity.
            current_.Add(a1);
            current_.Add(a2);
            position_ = a0 = a2;
        } else if (mode == kLeafPass) {
            // The run goes on below b2 in the same colour, so no change is added.
            position_ = a0 = b1[1];
        } else {
            Outcome outcome = mode == kLeafNoInput ? Outcome::OutOfInput : Outcome::Bad;
            if (mode == kLeafEol) outcome = SkipEolInTwoDimensionalLine();
            if (mode == kLeafUncompressed) {
                uncompressed_ = true;
                outcome = decodeuncomp();
            }
            if (outcome != Outcome::Good) return outcome;
            // Uncompressed pixels may have moved the position and turned the colour, so the search
            // for b1 starts over.
            a0 = resumedA0();
            b1 = reference_.Data() + current_.NextColour();
        }
    }
    return Outcome::Good;
}

void CG3G4::TurnTo(Colour colour) {
    if (current_.NextColour() != colour) current_.Add(position_);
}

/// False when the line is full; what does not fit waits for the next one.
bool CG3G4::AddPendingPixels() {
    // If code 3 comes up with two columns left, two white pixels go on this line, and one white
    // and the black pixel wait for the next.
    if (const int white = std::min(pendingWhite_, width_ - position_); white > 0) {
        TurnTo(kWhite);
        position_ += white;
        pendingWhite_ -= white;
    }
    if (pendingBlack_ && position_ < width_) {
        TurnTo(kBlack);
        ++position_;
        pendingBlack_ = false;
    }
    return position_ < width_;
}

CG3G4::Outcome CG3G4::decodeuncomp() {
    const Trees& trees = BuildHuffTree();
    // Pending pixels go first, so that DecodeLine can also call this just to place what the line
    // before left over.
    while (AddPendingPixels()) {
        if (!uncompressed_) {
            TurnTo(colourAfterUncompressed_);
            break;
        }
        if (current_.IsFull()) return Outcome::Bad;
        const int code = ReadCode(trees.uncompressed);
        if (code < 0) return code == kLeafNoInput ? Outcome::OutOfInput : Outcome::Bad;
        // Five white pixels are the one code of this group without a black pixel after them.
        if (code < kFirstExitCode) {
            pendingWhite_ = code;
            pendingBlack_ = code != kFiveWhitePixels;
            continue;
        }
        const int colourBit = ReadBit();
        if (colourBit == kNoInput) return Outcome::OutOfInput;
        pendingWhite_ = code - kFirstExitCode;
        colourAfterUncompressed_ = colourBit == 0 ? kBlack : kWhite;
        uncompressed_ = false;
    }
    return Outcome::Good;
}

CG3G4::Outcome CG3G4::DecodeLine() {
    if (eolPresent_ && coding_ != Coding::Group4) {
        if (const Outcome outcome = ReadEOL(); outcome != Outcome::Good) return outcome;
    }
    bool twoDimensional = coding_ == Coding::Group4;
    if (coding_ == Coding::Group3TwoDimensional) {
        const int tagBit = ReadBit();
        if (tagBit == kNoInput) return Outcome::OutOfInput;
        twoDimensional = tagBit == 0;
    }
    // Leftovers belong before any code of this line. If they fill it, the decoder called below
    // finds nothing to do.
    if (uncompressed_ || pendingWhite_ > 0 || pendingBlack_) {
        if (const Outcome outcome = decodeuncomp(); outcome != Outcome::Good) return outcome;
    }
    return twoDimensional ? decodeG32D() : decodeG31D();
}

tagTAVERR CG3G4::DecodeBuffer(BYTE* line) {
    if (!read_) return TAV_ERR_IMF_READ;
    current_.Clear();
    position_ = 0;
    eolOnLine_ = false;
    const Outcome outcome = DecodeLine();
    // Ends a black run still open, since Paint takes the changes in pairs. This holds for a failed
    // line too, whose decoded part is painted.
    TurnTo(kWhite);
    current_.Close();
    current_.Paint(line);
    if (coding_ == Coding::Huffman) {
        // Huffman lines begin on a byte boundary: with 19 bits pending, 3 are dropped and 16
        // remain.
        bits_ <<= bitCount_ % 8;
        bitCount_ -= bitCount_ % 8;
    }

    if (outcome == Outcome::OutOfInput) return TAV_ERR_IMF_READ;
    if (outcome == Outcome::EndOfBlock) return TAV_ERR_IMG_NO_MORE;
    if (outcome == Outcome::Bad) return GPanic(line);
    // Only a good line becomes the reference; after a bad one the last good line keeps that role.
    std::swap(current_, reference_);
    errors_ = 0;
    return TAV_OK;
}

tagTAVERR CG3G4::GPanic(BYTE* line) {
    uncompressed_ = false;
    // A good line sets the count back to 0, so this limits bad lines in a row.
    if (++errors_ > maxErrors_) return TAV_ERR_IMF_CODEC;
    // The first bad line keeps the part that was decoded; those right after it are blanked to
    // white.
    if (errors_ > 1) std::memset(line, 0, (width_ + 7) / 8);
    return TAV_OK;
}

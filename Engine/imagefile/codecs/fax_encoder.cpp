/*
 * Codes lines of pixels as fax data and hands them to a write callback. After EncodeInit,
 * EncodeBuffer takes one line at a time, turns it into changing elements and codes these alone or
 * against the line before, and EncodeEnd closes the page. Codes collect left-aligned in a 64-bit
 * word, move from there by whole bytes into the buffer, and go out when it is full or the page
 * ends. A failed write is remembered and reported by each later call for a line or the end.
 */
#include <tav/fax_codec.hpp>

#include <cstdlib>

#include "imagefile/codecs/fax_codes.h"

using namespace tav::fax;

namespace {

constexpr int kEolsAtEndOfPage = 6;
constexpr BYTE kEndOfBlock[] = {0x00, 0x10, 0x01};

}  // namespace

tagTAVERR CG3G4::EncodeInit(CodecWriteFn write, void* context, int width, IMF_FORMAT format) {
    Coding coding = Coding::Group4;
    if (format == FF_TIFHU) coding = Coding::Huffman;
    if (format == FF_TIFG31) coding = Coding::Group3;
    if (format == FF_TIFG32) coding = Coding::Group3TwoDimensional;
    if (const tagTAVERR error = Allocate(width, coding)) return error;
    write_ = write;
    context_ = context;
    return TAV_OK;
}

void CG3G4::FlushBuffer() {
    const int count = static_cast<int>(bufferFill_);
    // After a failure nothing more is written, though the bytes still count.
    if (count > 0 && !writeFailed_) writeFailed_ = write_(context_, buffer_.data(), count) != count;
    bytesWritten_ += count;
    bufferFill_ = 0;
}

/// Moves the whole bytes of the pending bits into the buffer.
void CG3G4::DrainBits() {
    for (; bitCount_ >= 8; bitCount_ -= 8, bits_ <<= 8) {
        buffer_[bufferFill_++] = static_cast<BYTE>(bits_ >> 56);
        if (bufferFill_ == kBufferSize) FlushBuffer();
    }
}

inline void CG3G4::PutCode(GXRunLenghts code) {
    // At most 48 pending bits leave room for any code of up to 16.
    if (bitCount_ > 48) DrainBits();
    bits_ |= uint64_t{code.code} << (48 - bitCount_);
    bitCount_ += code.length;
}

inline void CG3G4::PutSpan(Colour colour, int length) {
    // With the 2560 and 64 of T.4, a run of 5200 gives two codes of 2560, a make-up code of 64 and
    // a terminating code of 16.
    for (; length >= kLongestMakeUp + kMakeUpStep; length -= kLongestMakeUp) PutCode(kExtendedMakeUp.back());
    if (length >= kFirstExtendedMakeUp) {
        PutCode(kExtendedMakeUp[(length - kFirstExtendedMakeUp) / kMakeUpStep]);
    } else if (length >= kMakeUpStep) {
        PutCode((colour == kWhite ? kWhiteMakeUp : kBlackMakeUp)[length / kMakeUpStep - 1]);
    }
    // Written even for 0, since the decoder reads on until a terminating code.
    PutCode((colour == kWhite ? kWhiteTerminating : kBlackTerminating)[length % kMakeUpStep]);
}

void CG3G4::WriteCode(GXRunLenghts code) { PutCode(code); }
void CG3G4::WriteByte(BYTE byte) { PutCode({static_cast<WORD>(byte << 8), 8}); }
// The bits below the pending ones are already zero, so raising the count is enough: 13 becomes 16.
void CG3G4::WritePadding() { bitCount_ = (bitCount_ + 7) / 8 * 8; }
void CG3G4::encodeWhiteSpan(int length) { PutSpan(kWhite, length); }
void CG3G4::encodeBlackSpan(int length) { PutSpan(kBlack, length); }

/// Fill bits make every EOL end on a byte boundary.
void CG3G4::WriteEol() {
    WriteCode(kEolZeros);
    while (bitCount_ % 8 != 7) WriteCode(kZeroBit);
    WriteCode(kOneBit);
}

void CG3G4::encodeG31d() {
    const int32_t* run = current_.Data();
    // A line starts with a white run, if need be of length 0. When white reaches the edge, the
    // closing entries make run[1] the width too, which ends the loop.
    for (int x = 0; x < width_; x = run[1], run += 2) {
        encodeWhiteSpan(run[0] - x);
        if (run[0] < width_) encodeBlackSpan(run[1] - run[0]);
    }
}

// The names are those of T.4; see decodeG32D.
void CG3G4::encodeG32d() {
    const int width = width_;
    const int32_t* a1 = current_.Data();
    const int32_t* b1 = reference_.Data();
    for (int a0 = -1; a0 < width;) {
        while (*b1 <= a0) b1 += 2;
        const int offset = *a1 - *b1;
        if (b1[1] < *a1) {
            PutCode(kPass);
            a0 = b1[1];
        } else if (std::abs(offset) <= kMaxVerticalOffset) {
            PutCode(kVertical[offset + kMaxVerticalOffset]);
            a0 = *a1++;
            --b1;
        } else {
            // Changes at odd indexes turn to white, so the run before them is black.
            const bool black = (a1 - current_.Data()) & 1;
            PutCode(kHorizontal);
            // At the start a0 is -1, which would make the run a pixel too long.
            PutSpan(black ? kBlack : kWhite, a1[0] - std::max(a0, 0));
            PutSpan(black ? kWhite : kBlack, a1[1] - a1[0]);
            a0 = a1[1];
            a1 += 2;
        }
    }
}

tagTAVERR CG3G4::EncodeBuffer(const BYTE* line) {
    if (!write_) return TAV_ERR_IMF_WRITE;
    current_.FindIn(line);
    const bool tagged = coding_ == Coding::Group3TwoDimensional;
    // Padding comes before a line, so each one starts on a byte boundary.
    if (coding_ == Coding::Huffman) WritePadding();
    if (coding_ == Coding::Group3 || tagged) WriteEol();
    // A tag of 1 announces a one-dimensional line, here just the first.
    if (tagged) WriteCode(firstLine_ ? kOneBit : kZeroBit);

    if (coding_ == Coding::Group4 || (tagged && !firstLine_)) {
        encodeG32d();
    } else {
        encodeG31d();
    }
    std::swap(current_, reference_);
    firstLine_ = false;
    return writeFailed_ ? TAV_ERR_IMF_WRITE : TAV_OK;
}

tagTAVERR CG3G4::EncodeEnd(DWORD* byteCount) {
    if (!write_) return TAV_ERR_IMF_WRITE;
    if (coding_ == Coding::Group4) {
        WritePadding();
        for (const BYTE byte : kEndOfBlock) WriteByte(byte);
    } else {
        for (int eol = 0; eol < kEolsAtEndOfPage; ++eol) WriteEol();
    }
    DrainBits();
    FlushBuffer();
    *byteCount = bytesWritten_;
    return writeFailed_ ? TAV_ERR_IMF_WRITE : TAV_OK;
}

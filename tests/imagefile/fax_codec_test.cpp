// Streams that no TIFF writer makes. Whole pages are held against libtiff in tiff_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <tav/fax_codec.hpp>

namespace {

// A line is exactly one byte, which Stream::Lines relies on when it decodes into a single BYTE.
constexpr int kWidth = 8;
const std::string kEol = "000000000001";

/// Decodes lines of eight pixels from a text of bits, in which blanks do not count.
class Stream {
public:
    explicit Stream(std::string bits) {
        std::erase(bits, ' ');
        // Zeros fill up the last byte: 26 bits of text become 32, and the decoder meets six zeros
        // before the data end.
        bits.resize((bits.size() + 7) / 8 * 8, '0');
        for (size_t at = 0; at < bits.size(); at += 8) bytes_.push_back(std::stoi(bits.substr(at, 8), nullptr, 2));
    }

    // The codec takes `this` as its read context, so the Stream must not move before its last line
    // is decoded.
    Stream& As(int compression, int options = 0) {
        EXPECT_EQ(codec_.DecodeInit(Read, this, kWidth, compression, options, TAV_FILL_HIGH_BIT_FIRST, 0), TAV_OK);
        return *this;
    }
    Stream& AsGroup4Tolerating(int errors) {
        EXPECT_EQ(codec_.DecodeInit2(Read, this, kWidth, -1, false, false, true, errors), TAV_OK);
        return *this;
    }

    /// Each line as its byte, or as the negated error.
    std::vector<int> Lines(int count) {
        std::vector<int> lines;
        for (BYTE line = 0; count-- > 0;) {
            const tagTAVERR result = codec_.DecodeBuffer(&line);
            lines.push_back(result == TAV_OK ? line : -result);
        }
        return lines;
    }

private:
    static int Read(void* context, BYTE* buffer, int) {
        auto& stream = *static_cast<Stream*>(context);
        // One byte a call, whatever size is asked for, makes the decoder refill in the middle of
        // codes.
        if (stream.position_ == stream.bytes_.size()) return 0;
        *buffer = stream.bytes_[stream.position_++];
        return 1;
    }

    std::vector<BYTE> bytes_;
    size_t position_ = 0;
    CG3G4 codec_;
};

using Lines = std::vector<int>;
constexpr int kBad = -TAV_ERR_IMF_CODEC;

TEST(FaxDecoder, EolIsOptionalButMustEndItsByteWhenAligned) {
    const std::string fourWhiteFourBlack = "1011 011";
    EXPECT_EQ(Stream(kEol + fourWhiteFourBlack + fourWhiteFourBlack).As(CG3G4::kGroup3).Lines(3),
              (Lines{0x0F, 0x0F, -TAV_ERR_IMF_READ}));
    // The 12 bits of the EOL end inside the second byte; the four zeros put before it below make
    // them 16.
    EXPECT_EQ(Stream(kEol + fourWhiteFourBlack).As(CG3G4::kGroup3, CG3G4::kOptionFillBits).Lines(1), Lines{kBad});
    EXPECT_EQ(Stream("0000" + kEol + fourWhiteFourBlack).As(CG3G4::kGroup3, CG3G4::kOptionFillBits).Lines(1),
              Lines{0x0F});
}

TEST(FaxDecoder, EndOfBlockIsNoError) {
    // After the 1, which codes a white line, seven zeros let the two EOLs start on a byte
    // boundary.
    for (const std::string fill : {"", "0000000"}) {
        EXPECT_EQ(Stream("1" + fill + kEol + kEol).As(CG3G4::kGroup4).Lines(2), (Lines{0, -TAV_ERR_IMG_NO_MORE}));
    }
}

TEST(FaxDecoder, RefusesCodesThatLeaveTheLineOrNeverAdvance) {
    // The code 011 sets the change one pixel right of the reference change, here at 9 in a line of
    // 8.
    EXPECT_EQ(Stream("011").As(CG3G4::kGroup4).Lines(1), Lines{kBad});
    // Seven white and three black pixels make ten.
    EXPECT_EQ(Stream("001 1111 10").As(CG3G4::kGroup4).Lines(1), Lines{kBad});
    std::string emptyRuns;
    // Runs of zero white and zero black pixels would keep a decoder at the same place for ever.
    for (int pair = 0; pair < 100; ++pair) emptyRuns += "00110101 0000110111";
    EXPECT_EQ(Stream(emptyRuns).As(CG3G4::kHuffman).Lines(1), Lines{kBad});
}

TEST(FaxDecoder, ToleratesBadLinesInARowUpToTheLimit) {
    const std::string bad = "001 0111 11 011";  // two white, two black, then a change beyond the width
    // The first bad line keeps its pixels, 0011 0000, and the second comes out blank. The good
    // line "1" starts the count again, so two more pass before the third in a row is refused.
    EXPECT_EQ(Stream(bad + bad + "1" + bad + bad + bad).AsGroup4Tolerating(2).Lines(6),
              (Lines{0x30, 0, 0, 0x30, 0, kBad}));
}

TEST(FaxDecoder, UncompressedPixelsCrossTheEndOfALine) {
    // The pixels 1111, 001, 00001 and the exit to white; the second line then ends as the first does.
    const std::string uncompressed = "0000001111 1 1 1 1 001 00001 0000001 1";
    // Of the twelve pixels, 1111 0010 fill the first line and 0001 begin the second. Its three 1
    // codes then repeat the changes above at 6, 7 and 8, which gives 0001 0010.
    EXPECT_EQ(Stream(uncompressed + "1 1 1").As(CG3G4::kGroup4).Lines(2), (Lines{0xF2, 0x12}));
}

TEST(FaxEncoder, ReportsAShortWrite) {
    CG3G4 codec;
    const BYTE line = 0x55;
    DWORD size = 0;
    const auto full = [](void*, const BYTE*, int count) { return count - 1; };
    ASSERT_EQ(codec.EncodeInit(full, nullptr, kWidth, FF_TIFG4), TAV_OK);
    // The line is accepted although the writer always falls short; the failure shows in EncodeEnd,
    // so its result must be checked too.
    EXPECT_EQ(codec.EncodeBuffer(&line), TAV_OK);
    EXPECT_EQ(codec.EncodeEnd(&size), TAV_ERR_IMF_WRITE);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "imagefile/codecs/lzw_codec.h"
#include "imagefile/codecs/pack_bits_codec.h"

namespace tav {
namespace {

using Bytes = std::vector<uint8_t>;

int TakeFront(void* context, BYTE* buffer, int size) {
    auto& bytes = *static_cast<Bytes*>(context);
    const int count = std::min<int>(size, bytes.size());
    std::copy_n(bytes.begin(), count, buffer);
    bytes.erase(bytes.begin(), bytes.begin() + count);
    return count;
}

int PushBack(void* context, const BYTE* data, int size) {
    auto& bytes = *static_cast<Bytes*>(context);
    bytes.insert(bytes.end(), data, data + size);
    return size;
}

TEST(PackBitsCodec, PacksRunsOfThreeAndMore) {
    const std::pair<Bytes, Bytes> cases[] = {{{7}, {0, 7}},
                                             {{1, 1, 2}, {2, 1, 1, 2}},
                                             {{1, 2, 2, 2, 3}, {0, 1, 0xFE, 2, 0, 3}},
                                             {Bytes(200, 1), {0x81, 1, 0xB9, 1}}};
    for (const auto& [line, expected] : cases) {
        Bytes packed(CPackBitsCodec::MaxPackedSize(line.size()));
        packed.resize(CPackBitsCodec::Encode(line, packed.data()));
        EXPECT_EQ(packed, expected);
    }
}

// Lines are packed one by one: a packet that passes the end of its line is damage.
TEST(PackBitsCodec, SkipsTheEmptyCodeAndRefusesWhatPassesTheLine) {
    for (const bool ends : {true, false}) {
        Bytes packed{0x80, 0xFF, 9, 1, 1, 2, ends ? uint8_t{1} : uint8_t{0xFC}, 3};
        CPackBitsCodec codec(TakeFront, &packed, TAV_FILL_HIGH_BIT_FIRST);
        Bytes line(2);
        EXPECT_EQ(codec.Decode(line), TAV_OK);
        EXPECT_EQ(line, (Bytes{9, 9}));
        EXPECT_EQ(codec.Decode(line), TAV_OK);
        EXPECT_EQ(line, (Bytes{1, 2}));
        // A literal of two whose data end, or a run of five.
        EXPECT_EQ(codec.Decode(line), ends ? TAV_ERR_IMF_READ : TAV_ERR_IMF_CODEC);
    }
}

// Every length, so that the stream ends once at each change of the code width and at the clearing of the table.
TEST(LzwCodec, EndsCleanlyWhereverTheStreamEnds) {
    Bytes noise(4100);
    std::ranges::generate(noise, std::mt19937());
    for (int length = 1; length <= static_cast<int>(noise.size()); ++length) {
        Bytes coded;
        CLzwCodec encoder, decoder;
        encoder.InitEncoder(PushBack, &coded, CLzwCodec::Mode::Tiff, 8);
        ASSERT_TRUE(encoder.Encode(noise.data(), length) && encoder.Finish());
        ASSERT_EQ(encoder.BytesWritten(), static_cast<int64_t>(coded.size()));

        coded.resize(coded.size() + 8);  // decodes to symbols if the end code is missed
        Bytes line(length + 1);
        decoder.InitDecoder(TakeFront, &coded, CLzwCodec::Mode::Tiff, 8);
        ASSERT_EQ(decoder.Decode(line.data(), length + 1, length + 1), length);
        ASSERT_TRUE(std::equal(line.begin(), line.end() - 1, noise.begin())) << length;
    }
}

TEST(LzwCodec, AFullGifTableStopsGrowing) {
    Bytes zeros(20000);
    CLzwCodec decoder;
    EXPECT_FALSE(decoder.InitDecoder(TakeFront, &zeros, CLzwCodec::Mode::Gif, 12));
    ASSERT_TRUE(decoder.InitDecoder(TakeFront, &zeros, CLzwCodec::Mode::Gif, 2));
    Bytes line(10000, 1);
    EXPECT_EQ(decoder.Decode(line.data(), 10000, 10000), 10000);
    EXPECT_EQ(line, Bytes(10000));
}

}  // namespace
}  // namespace tav

/*
 * Builds a length-limited Huffman code from symbol counts that would need longer codes, then
 * checks that the decoding table finds every symbol again and that the code is complete.
 */
#include <gtest/gtest.h>

#include <utility>

#include "imagefile/png/huffman_tables.h"

namespace tav::test {
namespace {

TEST(HuffmanTables, LongCodesAreShortenedAndStayDecodable) {
    for (int maxLength : {7, 15}) {
        // Fibonacci frequencies give the deepest tree: 12 and 20 levels.
        const int symbols = maxLength + 6;
        HuffmanEncodeTable encoder;
        for (int symbol = 0, count = 1, next = 2; symbol < symbols; ++symbol, count = std::exchange(next, count + next))
            for (int i = 0; i < count; ++i) encoder.Count(symbol);
        encoder.Build(maxLength);

        HuffmanDecodeTable decoder;
        decoder.Build(encoder.UsedLengths());
        int codeSpace = 0;
        for (int symbol = 0; symbol < symbols; ++symbol) {
            ASSERT_LE(encoder.Length(symbol), maxLength);
            // A code of length n takes 2^(maxLength - n) of the space: with 7 bits, length 1 takes
            // 64 of 128. A complete code fills it exactly.
            codeSpace += 1 << (maxLength - encoder.Length(symbol));
            EXPECT_EQ(decoder.Find(encoder.Code(symbol)).symbol, symbol);
        }
        // The rarest symbol reaches the limit itself.
        EXPECT_EQ(encoder.Length(0), maxLength);
        EXPECT_EQ(codeSpace, 1 << maxLength) << "other decoders refuse an incomplete code";
    }
}

}  // namespace
}  // namespace tav::test

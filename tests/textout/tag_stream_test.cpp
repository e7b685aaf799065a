#include <gtest/gtest.h>

#include "textout/stream/tag_reader.h"
#include "textout/stream/tag_writer.h"
#include "textout/stream/text_failure.h"

namespace tav {
namespace {

TEST(TagStream, AStreamInMemoryGrowsAndIsReadBackAfterALookAhead) {
    constexpr int kCommands = 500;  // several blocks
    TagWriter out;
    for (int i = 0; i < kCommands; ++i) out.Command(Tag::FontSize, -i, Hex4{i});
    const std::vector<BYTE> bytes = out.TakeBytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 13), "\x1B\x1DSFS0\0370000\x1F\x1E");
    EXPECT_TRUE(out.TakeBytes().empty());

    TagReader in(bytes);
    const TagReader::Bookmark start = in.Here();
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < kCommands; ++i) {
            ASSERT_EQ(in.TagGetCommand(), Tag::FontSize);
            ASSERT_EQ(in.TagGetLong(), -i);
            in.TagSkipCommand();
        }
        EXPECT_EQ(TextResultOf([&] { in.TagGetCommand(); }), TAV_ERR_TXT_MALFORMED);
        in.TagReloadBlock(start);
    }
}

}  // namespace
}  // namespace tav

/*
 * Round trips of the tagged stream: one test writes to memory and reads the bytes twice, the other
 * appends to a file with two writers and reads across the join. In both, a bookmark taken during
 * reading lets the reader go back after it has failed at the end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/temp_folder.h"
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
    // For i = 0 the command takes 13 bytes: two opening bytes, three of name, "0" and a separator,
    // "0000" and a separator, and the closing byte. The first separator is written in octal
    // because a hex escape would swallow the zeros after it.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 13), "\x1B\x1DSFS0\0370000\x1F\x1E");
    EXPECT_TRUE(out.TakeBytes().empty());

    TagReader in(bytes);
    const TagReader::Bookmark start = in.Here();
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < kCommands; ++i) {
            ASSERT_EQ(in.TagGetCommand(), Tag::FontSize);
            ASSERT_EQ(in.TagGetLong(), -i);
            // Leaves the second parameter unread, so skipping must still land on the next command.
            in.TagSkipCommand();
        }
        EXPECT_EQ(TextResultOf([&] { in.TagGetCommand(); }), TAV_ERR_TXT_MALFORMED);
        in.TagReloadBlock(start);
    }
}

TEST(TagStream, AFileIsAppendedToAndStaysReadableAfterItsEnd) {
    const test::TempFolder folder;
    const std::string path = folder.Path("stream");
    constexpr int kCommandsPerWriter = 150;  // each writer more than one block
    for (int writer = 0; writer < 2; ++writer) {
        TagWriter out(path);
        for (int i = 0; i < kCommandsPerWriter; ++i) out.Command(Tag::FontSize, writer * kCommandsPerWriter + i);
        out.FlushICFWriteBuffer();
    }

    TagReader in(path);
    std::optional<TagReader::Bookmark> inSecondBlock;
    for (int i = 0; i < 2 * kCommandsPerWriter; ++i) {
        // Command 200 is the second writer's, since the first wrote 0 to 149.
        if (i == 200) inSecondBlock = in.Here();
        ASSERT_EQ(in.TagGetCommand(), Tag::FontSize);
        ASSERT_EQ(in.TagGetInt(), i);
        in.TagGetEnd();
    }
    // A look-ahead that ran into the end of the file comes back to where it began.
    EXPECT_EQ(in.TagGetCommand(), Tag::EndOfStream);
    EXPECT_EQ(TextResultOf([&] { in.TagGetByte(); }), TAV_ERR_TXT_END_OF_FILE);
    in.TagReloadBlock(*inSecondBlock);
    ASSERT_EQ(in.TagGetCommand(), Tag::FontSize);
    EXPECT_EQ(in.TagGetInt(), 200);
}

}  // namespace
}  // namespace tav

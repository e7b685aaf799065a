/*
 * Checks that integers are written and patched in big-endian order, read back in little-endian
 * order by default, and that one read past the end spoils the reader.
 */
#include "platform/byte_order.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(ByteOrder, FieldsHaveTheirStoredLayoutAndAShortRecordStaysFailed) {
    ByteWriter writer(std::endian::big);
    writer.Write<uint8_t>(1);
    writer.Write<uint16_t>(0);
    writer.Write<int32_t>(-2);
    writer.Patch<uint16_t>(1, 0x0203);
    EXPECT_EQ(writer.Bytes(), (std::vector<uint8_t>{1, 2, 3, 0xFF, 0xFF, 0xFF, 0xFE}));

    ByteReader reader(writer.Bytes());
    reader.Skip(1);
    EXPECT_EQ(reader.Read<uint32_t>(), 0xFFFF0302u);
    EXPECT_TRUE(reader.Ok());
    // Three bytes are left, too few for four; the single-byte read after it fails as well.
    EXPECT_EQ(reader.Read<uint32_t>(), 0u);
    EXPECT_EQ(reader.Read<uint8_t>(), 0);
    EXPECT_FALSE(reader.Ok());
}

}  // namespace
}  // namespace tav

/*
 * Packs random bit fields into a file, compares it with bytes assembled by hand, and reads the
 * fields back. One BIT_SERIAL object serves several files in turn, whether it creates, opens or
 * converts them. The checked calls report success as 0 and failure as -1, and a write error may
 * surface only at close.
 */
#include <gmock/gmock.h>
#include <tav/bit_serial.hpp>

#include <random>

#include "support/full_medium.h"
#include "support/temp_folder.h"

namespace tav::test {
namespace {

TEST(BitSerial, PacksFieldsLowBitFirst) {
    const TempFolder folder;
    const std::string path = folder.Path("bits");
    std::mt19937 random(8);
    std::vector<std::pair<uint32_t, int>> fields(2000);
    std::string expected;
    size_t bitCount = 0;
    BIT_SERIAL stream;
    ASSERT_EQ(stream.create(path.c_str()), 0);
    for (auto& [value, width] : fields) {
        value = random(), width = static_cast<int>(random() % 32 + 1);
        // write_bytes takes its length in bits and rounds up to whole bytes: 9 bits become 2
        // bytes, the 16 bits that expected gains here.
        ASSERT_EQ(width == 16 ? stream.write_bytes(&value, 9) : stream.write_bits(value, width), 0);
        // Widths run from 1 to 32, so the shift stays within 0 to 31; width 3 gives the mask 7.
        value &= ~0u >> (32 - width);
        expected.resize((bitCount + width + 7) / 8);
        for (int bit = 0; bit < width; ++bit, ++bitCount) expected[bitCount / 8] |= (value >> bit & 1) << bitCount % 8;
    }
    ASSERT_EQ(stream.close(), 0);
    EXPECT_EQ(ReadFileText(path), expected);

    ASSERT_EQ(stream.open(path.c_str()), 0);
    for (const auto& [value, width] : fields) {
        uint32_t read = 0;
        width == 24 ? stream.read_bytes(&read, 24) : read = stream.read_bits(width);
        ASSERT_EQ(read, value);
    }
    EXPECT_EQ(stream.read_bits(32), 0u);
    EXPECT_TRUE(stream.eof());
}

TEST(BitSerial, ReportsFailures) {
    BIT_SERIAL stream;
    char bytes[2] = {};
    EXPECT_EQ(stream.open("/"), -1);
    stream.open_array("x", 1);
    // One byte cannot fill 16 bits, so the call fails, but the byte that exists is still
    // delivered.
    EXPECT_EQ(stream.read_bytes(bytes, 16), -1);
    EXPECT_EQ(bytes[0], 'x');
    stream.create("/dev/full");
    stream.write_bits(1, 3);
    EXPECT_EQ(stream.close(), -1);
}

TEST(BitSerial, AWritingThatFailsLeavesTheOldFiles) {
    const TempFolder folder;
    const std::string bits = folder.Write("bits", "old bits");
    const std::string table = folder.Write("table.cpp", "old table");
    const std::vector<uint8_t> bytes(4096, 0x5A);
    const std::string data = folder.Write("data", std::string(bytes.begin(), bytes.end()));
    BIT_SERIAL stream;
    {
        const FullMedium medium(1000);
        ASSERT_EQ(stream.create(bits.c_str()), 0);
        for (const uint8_t byte : bytes) stream.write_bits(byte, 8);
        EXPECT_EQ(stream.close(), -1);
        // The table needs three characters for each byte ("90,"), far more than the 1000 given to
        // medium.
        EXPECT_EQ(stream.convert_to_cpp(data.c_str(), folder.Path("table").c_str()), -1);
    }
    EXPECT_EQ(ReadFileText(bits), "old bits");
    EXPECT_EQ(ReadFileText(table), "old table");
    // Failed writings must leave no partial file beside the old ones either.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"bits", "data", "table.cpp"}));

    ASSERT_EQ(stream.create(bits.c_str()), 0);
    stream.write_bits(0x41, 8);
    ASSERT_EQ(stream.close(), 0);
    EXPECT_EQ(ReadFileText(bits), "A");
}

TEST(BitSerial, TurnsAFileIntoATable) {
    const TempFolder folder;
    const std::string table = folder.Path("table");
    // Of these 17 bytes, 16 fill the first line of the table and 0xFF, printed as 255, starts the
    // second.
    const std::string data = folder.Write("data", "\1\2\3\4\5\6\7\1\2\3\4\5\6\7\1\2\xFF");
    ASSERT_EQ(BIT_SERIAL().convert_to_cpp(data.c_str(), table.c_str()), 0);
    const std::string source = ReadFileText(table + ".cpp");
    EXPECT_THAT(source, testing::StartsWith("//" + data + ": Created by bitserial\n"));
    EXPECT_THAT(source,
                testing::EndsWith("table[17]={\n1,2,3,4,5,6,7,1,2,3,4,5,6,7,1,2,\n255};\n"));
}

}  // namespace
}  // namespace tav::test

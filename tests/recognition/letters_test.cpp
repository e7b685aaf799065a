// Letters between the library, the client and letter files.
#include <gtest/gtest.h>
#include <tav/recognition.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <tav/charcode.hpp>
#include <tav/letter.hpp>

#include "support/scripted_engines.h"
#include "support/started_library.h"
#include "support/temp_folder.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

TEST(ClientLetters, KeepBarcodeTypesAndEmptyAlternativesThroughUnicode) {
    const StartedLibrary library;
    OcrSetAtmSort(0);
    const ImagePtr page = PageWithZones({{}});
    // The array starts zeroed, so the comparison of raw memory further down has defined values in
    // the fields not set here.
    tagLETTER given[3] = {};
    for (tagLETTER& letter : given) letter.code = u'i';
    given[0].alternatives[0] = u'é';
    given[0].layout = 0xC1;
    // On a barcode letter this slot holds a barcode type and not a character, so it must pass both
    // conversions unchanged, unlike the 'é' above.
    given[1].alternatives[0] = BAR_CODE128;
    SetEngine(given[1], RM_BARCODE);
    given[1].layout = 0x47;
    given[2].cell = 3;
    EXPECT_EQ(OcrPutLettersU(page->Handle(), given, -1), TAV_ERR_ARGUMENT);
    ASSERT_EQ(OcrPutLettersU(page->Handle(), given, 3), TAV_OK);
    EXPECT_EQ(page->Letters()[0].code, 'i'_chr);
    EXPECT_EQ(page->Letters()[1].alternatives[0], BAR_CODE128);

    tagLETTER* taken = nullptr;
    LONG count = 0;
    ASSERT_EQ(OcrGetLettersU(page->Handle(), &taken, &count), TAV_OK);
    ASSERT_EQ(count, 3);
    // From here `given` is what should come back: layout 0xC1 returns as 0x40, 0x47 as 0x41, and
    // cell 3 as 0.
    given[0].layout = 0x40;
    given[1].layout = 0x41;
    given[2].cell = 0;
    EXPECT_EQ(std::memcmp(taken, given, sizeof given), 0);
    OcrFreeLettersU(page->Handle(), taken);
}

TEST(LetterFiles, KeepEveryByteAndRefuseDamage) {
    const StartedLibrary library;
    const TempFolder folder;
    const std::string path = folder.Path("page.lcs");
    std::vector<tagLETTER> letters(300);
    const std::span bytes = std::as_writable_bytes(std::span(letters));
    // Seven is odd, so the pattern runs through all 256 byte values before it repeats, and a field
    // lost or altered on the way shows up.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::byte>(i * 7);
    const ImagePtr written = PageWithZones({{}, {}}), read = PageWithZones({});
    AttachLetters(*written, letters);

    ASSERT_EQ(OcrWriteLcs(written->Handle(), path.c_str()), TAV_OK);
    // Eight bytes of header, the letters, sixteen more bytes, then 120 for each of the two zones.
    EXPECT_EQ(fs::file_size(path), 8 + bytes.size() + 16 + 2 * 120);
    ASSERT_EQ(OcrReadLcs(read->Handle(), path.c_str()), TAV_OK);
    ASSERT_EQ(read->Letters().size(), letters.size());
    EXPECT_EQ(std::memcmp(read->Letters().data(), bytes.data(), bytes.size()), 0);

    // Cuts the file one byte before the end of the last letter.
    fs::resize_file(path, 8 + bytes.size() - 1);
    EXPECT_EQ(OcrReadLcs(read->Handle(), path.c_str()), TAV_ERR_FILE_READ);
    // The header announces a huge number of letters with none behind it. Both failed reads leave
    // the page's earlier letters in place.
    std::ofstream(path) << "LCS2\xFF\xFF\xFF\xFF";
    EXPECT_EQ(OcrReadLcs(read->Handle(), path.c_str()), TAV_ERR_FILE_READ);
    EXPECT_EQ(read->Letters().size(), letters.size());

    // The older form has records of 32 bytes. The explicit length 8 keeps the zero bytes of the
    // count, at which a plain literal would end.
    std::ofstream(path) << std::string("LCS1\2\0\0\0", 8) << std::string(32, 'a') << std::string(32, 'b');
    ASSERT_EQ(OcrReadLcs(read->Handle(), path.c_str()), TAV_OK);
    EXPECT_EQ(LetterText(*read), "ab");

    ASSERT_EQ(OcrWriteLcs2(nullptr, 0, path.c_str()), TAV_OK);
    // With no letters and no zones, the 8 and the 16 fixed bytes remain.
    EXPECT_EQ(fs::file_size(path), 24u);
    EXPECT_NE(OcrWriteLcs2(letters.data(), 1, folder.Path("no/such/folder").c_str()), TAV_OK);
    // On Linux, writing to /dev/full fails as if the disk had no space left.
    EXPECT_EQ(OcrWriteLcs2(letters.data(), 1, "/dev/full"), TAV_ERR_DISK_FULL);
}

}  // namespace
}  // namespace tav::test

// AWD, MAX and XIF files, through the doubles of their modules.
#include <tiffio.h>

#include <tav/image_settings.h>
#include <cstdlib>
#include <filesystem>
#include <tav/locked_bitmap.hpp>

#include "API/last_error.h"
#include "doubles/raw_pages.h"
#include "imagefile/rgb_page.h"
#include "support/build_folders.h"
#include "support/full_medium.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

// Has no members of its own; the name gives these tests a suite, which the next line runs twice,
// with false and with true as the parameter.
class ModuleFormats : public EachEngine {};
INSTANTIATE_TEST_SUITE_P(Engines, ModuleFormats, testing::Bool());

// Copies the rows as they stand in the bitmap, without conversion and without the palette. The
// length of a row comes from the page, so its width and depth have to be set before the first row
// is taken. Bytes that a bitmap row holds beyond that length are left out.
RawPage RawPageOf(CImage& image) {
    RawPage page{image.Width(), image.Height(), image.BitsPerPixel(), 200, 0, {}};
    const LockedBitmap bitmap(image);
    for (int y = 0; y < page.height; ++y) page.rows.append(bitmap.Row(y), bitmap.Row(y) + page.RowBytes());
    return page;
}

// A refusal gives -1, which no test expects as a count, so comparing the count checks the result
// too.
int PageCountOf(const std::string& path) {
    int count = 0;
    return ImfGetPageCount(path.c_str(), &count) == TAV_OK ? count : -1;
}

/// A compression that the library does not know makes a TIFF file a case for the mixed-raster module. The first page
/// may have another.
void WriteDeflateTiff(const std::string& path, std::span<const ImagePtr> images,
                      uint16_t firstCompression = COMPRESSION_ADOBE_DEFLATE) {
    // Each image becomes one directory. The tags are set anew for each, because TIFFWriteDirectory
    // ends the page and begins an empty one.
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    for (const ImagePtr& image : images) {
        const int depth = image->BitsPerPixel();
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, image->Width());
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, image->Height());
        // A depth of 24 becomes 3 samples of 8 bits. Depths of 1, 4 and 8 stay one sample of that
        // many bits, stored as min-is-white and without a palette.
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, std::min(depth, 8));
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, depth == 24 ? 3 : 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, depth == 24 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISWHITE);
        // The first page is known by its address in the span, so the loop variable has to stay a
        // reference: a copy would match no address and the first compression would never be used.
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, &image == images.data() ? firstCompression : COMPRESSION_ADOBE_DEFLATE);
        const LockedBitmap bitmap(*image);
        for (int y = 0; y < image->Height(); ++y) TIFFWriteScanline(tiff, bitmap.Row(y), y, 0);
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
}

TEST_P(ModuleFormats, AwdPagesAreReadOnceTheModuleIsThere) {
    if (!EnterTempHome()) return;
    const ImagePtr first = NoiseImage({16, 5}, 1), second = NoiseImage({33, 7}, 1);
    const std::string path = folder_.Path("fax.awd");
    RawPage cut = RawPageOf(*first);
    // The page still claims 16 x 5 pixels but keeps 2 of its 10 bytes, which is one row. The line
    // reads at the end of this test rely on that.
    cut.rows.resize(2);
    WriteRawPages(path, kAwdSignature, {RawPageOf(*first), RawPageOf(*second), cut});
    // Read once before the module is there: the refusal must not be remembered, as the same path
    // is read right after the installation, with no ImfQuit between.
    EXPECT_EQ(ReadRgbPage(path).result, TAV_ERR_IMF_FORMAT);

    InstallDouble("AWD.DLL");
    EXPECT_EQ(PageCountOf(path), 3);
    EXPECT_EQ(ReadRgbPage(path, 0).pixels, RgbPixelsOf(*first));
    EXPECT_EQ(ReadRgbPage(path, 1).pixels, RgbPixelsOf(*second));
    IMG_INFO info;
    IMF_FORMAT format;
    EXPECT_EQ(ImfGetPageInfo(path.c_str(), 1, &info, &format), TAV_OK);
    EXPECT_EQ(std::pair(info.Size.cx, format), std::pair(33, FF_AWD));
    // The signature with nothing after it is refused even with the module in place, by each engine
    // with its own result.
    EXPECT_EQ(Read(kAwdSignature).result, IsObjectEngine() ? TAV_ERR_IMF_FORMAT : TAV_ERR_IMF_FAX_REFUSED);

    // Another file that is opened meanwhile does not disturb this one; a failure closes it.
    HIMF file;
    tagIMAGE header;
    // One row of the cut page: 16 pixels of 1 bit are 2 bytes.
    BYTE line[2];
    ASSERT_EQ(ImfStart(path.c_str(), IMF_READ, &file, IMF_TYPE_DETECT), TAV_OK);
    // The header of the cut page loads, since only its rows are missing; the failure has to wait
    // for the line that is not there.
    EXPECT_EQ(ImfLoadHeader(file, 2, &header), TAV_OK);
    EXPECT_EQ(Read("no image at all").result, TAV_ERR_IMF_FORMAT);
    EXPECT_EQ(ImfLoadLine(file, line), TAV_OK);
    // The second of the 5 promised rows does not exist. After this failure page 0, which is whole
    // and was read above, can no longer be loaded through the same handle.
    EXPECT_NE(ImfLoadLine(file, line), TAV_OK);
    EXPECT_EQ(ImfLoadHeader(file, 0, &header), TAV_ERR_IMF_UNSUPPORTED);
    ImfEnd(file);
}

TEST_P(ModuleFormats, AnAwdModuleThatFailedToStartIsNotTriedAgain) {
    if (!EnterTempHome()) return;
    const std::string path = folder_.Path("fax.awd");
    WriteRawPages(path, kAwdSignature, {RawPageOf(*NoiseImage({16, 5}, 1))});
    InstallDouble("AWD.DLL");
    // The double is broken for the first read only. By the second read nothing hinders it, so a
    // refusal there shows that the failed start was remembered. Taking the variable away again
    // also keeps it from the tests that follow in this process.
    setenv("AWD_DOUBLE_BROKEN", "1", true);
    EXPECT_EQ(ReadRgbPage(path).result, TAV_ERR_IMF_FORMAT);
    unsetenv("AWD_DOUBLE_BROKEN");
    EXPECT_EQ(ReadRgbPage(path).result, TAV_ERR_IMF_FORMAT);
}

TEST_P(ModuleFormats, MaxPagesAreSavedAppendedAndRead) {
    if (!EnterTempHome()) return;
    InstallDouble("JWMAXAPI.DLL");
    const ImagePtr images[] = {NoiseImage({17, 5}, 1), NoiseImage({17, 5}, 8), NoiseImage({17, 5}, 24),
                               NoiseImage({17, 5}, 8, NoisePalette::kShuffledGray),
                               NoiseImage({17, 5}, 8, NoisePalette::kColors)};
    // The first save creates the file and the other four append to it, so the page number equals
    // the index in the array. The two qualities differ so that the stored pages show which save
    // each came from.
    const std::string path = Saved(*images[0], FF_MAX_Q80);
    for (const ImagePtr& image : std::span(images).subspan(1))
        ASSERT_EQ(ImfSave(path.c_str(), FF_MAX_Q60, image->Handle(), true), TAV_OK);

    EXPECT_EQ(PageCountOf(path), 5);
    for (int page = 0; page < 5; ++page) EXPECT_EQ(ReadRgbPage(path, page).pixels, RgbPixelsOf(*images[page])) << page;
    // Pages count from 0, so 5 is the first number past the end.
    EXPECT_EQ(ReadRgbPage(path, 5).result, TAV_ERR_IMF_PAGE);
    // The raw pages are read past the library, because the pixels would not show which quality and
    // resolution reached the module.
    const std::vector<RawPage> stored = ReadRawPages(path, kMaxSignature).value();
    EXPECT_EQ((std::vector{stored[0].quality, stored[1].quality, stored[0].dpi}), (std::vector{80, 60, 250}));

    // Both start at 0, so the expected 1 and 8 can only come from the calls. The image of 4 bits
    // is matched to a depth of 8.
    int canAppend = 0;
    WORD depth = 0;
    ImfGetAppendMode(FF_MAX_Q0, &canAppend);
    ImfMatchFileformat(NoiseImage({8, 8}, 4)->Handle(), FF_MAX_Q0, &depth);
    EXPECT_EQ(std::pair(canAppend, int{depth}), std::pair(1, 8));

    // Saved without append, the file holds that page alone.
    ASSERT_EQ(ImfSave(path.c_str(), FF_MAX_Q0, images[2]->Handle(), false), TAV_OK);
    // The five pages of before are gone, not merely followed by a sixth.
    EXPECT_EQ(PageCountOf(path), 1);
    EXPECT_EQ(ReadRgbPage(path).pixels, RgbPixelsOf(*images[2]));
}

/// The module writes a new file by its name, so a save that replaces one makes it beside the old file.
TEST_P(ModuleFormats, AFailedMaxSaveLeavesTheOldFileWhole) {
    if (!EnterTempHome()) return;
    InstallDouble("JWMAXAPI.DLL");
    const ImagePtr old = NoiseImage({17, 5}, 1), large = NoiseImage({400, 300}, 8);
    const std::string path = Saved(*old, FF_MAX_Q0);
    const std::string before = ReadFileText(path);
    // Counts the entries of the folder, so that a new file left behind by a failed save shows up
    // even though its name is not known here.
    const auto filesInFolder = [&] {
        return std::distance(std::filesystem::directory_iterator(folder_.Path()),
                             std::filesystem::directory_iterator());
    };
    const auto filesBefore = filesInFolder();

    tagTAVERR result = TAV_OK;
    {
        // The pixels of the large image alone are 400 x 300 = 120,000 bytes, far more than the
        // 1000 bytes of room beyond the old size, so the save runs out midway. The block ends the
        // shortage before the next save.
        const FullMedium medium(before.size() + 1000);
        result = ImfSave(path.c_str(), FF_MAX_Q0, large->Handle(), false);
    }
    EXPECT_EQ(result, TAV_ERR_DISK_FULL);
    // The error names the path that the client gave, not that of the file made beside it.
    EXPECT_EQ(LastErrorText(), path);
    // Cancels from 50 percent on, when the save is already under way. The callback has to be taken
    // away afterwards, or it would cancel the last save of this test too.
    ImgSetCallback([](tagPROGRESSMONITOR* progress) { return progress->percent < 50 ? TAV_OK : TAV_ERR_CANCELLED; });
    EXPECT_EQ(ImfSave(path.c_str(), FF_MAX_Q0, large->Handle(), false), TAV_ERR_CANCELLED);
    ImgSetCallback(nullptr);
    EXPECT_EQ(ReadFileText(path), before);
    EXPECT_EQ(filesInFolder(), filesBefore);

    // The new file takes the old one's place, with its permissions.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    ASSERT_EQ(ImfSave(path.c_str(), FF_MAX_Q0, large->Handle(), false), TAV_OK);
    EXPECT_EQ(ReadRgbPage(path).pixels, RgbPixelsOf(*large));
    // A file that is newly made would get default permissions, so these must have been carried
    // over from the old one.
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
    EXPECT_EQ(filesInFolder(), filesBefore);
}

/// The MAX module is looked for in the home folder and on the system's search path, never in the working folder,
/// where a file of its name may come with the pages being read.
TEST_P(ModuleFormats, TheMaxModuleIsNotTakenFromTheWorkingFolder) {
    if (!EnterTempHome()) return;
    const auto canAppend = [] {
        // Starts at a value that is neither answer, so a call that leaves it alone fails both
        // checks.
        int answer = -1;
        ImfGetAppendMode(FF_MAX_Q0, &answer);
        return answer;
    };
    std::filesystem::copy_file(std::filesystem::path(BuiltDoublesFolder()) / "JWMAXAPI.DLL",
                               folder_.Path("JWMAXAPI.DLL"));
    // The working folder belongs to the whole process, so it is put back before the result is
    // checked and before anything else runs.
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder_.Path());
    const int inWorkingFolder = canAppend();
    std::filesystem::current_path(workingFolder);
    EXPECT_EQ(inWorkingFolder, 0);

    ImfQuit();  // forgets the module that was not found
    InstallDouble("JWMAXAPI.DLL");
    EXPECT_EQ(canAppend(), 1);
}

TEST_P(ModuleFormats, XifPagesAreDecodedByTheModule) {
    if (!EnterTempHome()) return;
    InstallDouble("mrcr3_1s.dll");
    const ImagePtr images[] = {NoiseImage({33, 5}, 1), NoiseImage({16, 5}, 1), NoiseImage({17, 5}, 24),
                               NoiseImage({17, 5}, 4)};
    const std::string path = folder_.Path("layers.xif");
    WriteDeflateTiff(path, images);

    // All four pages are counted, also the one of 4 bits, which is refused only when it is read.
    EXPECT_EQ(PageCountOf(path), 4);
    for (int page = 0; page < 3; ++page) EXPECT_EQ(ReadRgbPage(path, page).pixels, RgbPixelsOf(*images[page])) << page;
    EXPECT_EQ(ReadRgbPage(path, 3).result, TAV_ERR_IMF_UNSUPPORTED);
    // The single-file engine takes a file without the signature for TIFF until a page proves otherwise.
    EXPECT_EQ(ReadRgbPage(path, 4).result, IsObjectEngine() ? TAV_ERR_IMF_PAGE : TAV_ERR_IMF_FORMAT);
}

// A page that only the module reads is read by it wherever it stands, also after a page that TIFF reading takes.
TEST_P(ModuleFormats, AnXifPageAfterAPlainPageIsDecodedByTheModule) {
    if (!EnterTempHome()) return;
    InstallDouble("mrcr3_1s.dll");
    const ImagePtr images[] = {NoiseImage({33, 5}, 1), NoiseImage({17, 5}, 24), NoiseImage({16, 5}, 8),
                               NoiseImage({16, 5}, 1)};
    const std::string mixed = folder_.Path("mixed.tif"), layered = folder_.Path("layers.xif");
    // Only the first page differs between the two files: uncompressed here, Deflate in the other.
    // Pages 1 to 3 are the same in both.
    WriteDeflateTiff(mixed, images, COMPRESSION_NONE);
    WriteDeflateTiff(layered, images);

    EXPECT_EQ(PageCountOf(mixed), 4);
    EXPECT_EQ(ReadRgbPage(mixed, 0).pixels, RgbPixelsOf(*images[0]));
    for (int page = 1; page < 4; ++page) {
        const auto read = ReadRgbPage(mixed, page);
        EXPECT_EQ(read.result, TAV_OK) << page;
        // The file in which each page is Deflate serves as the measure, so a page must come out
        // the same whatever stands before it. The check after the loop ties the last page to its
        // source image as well.
        EXPECT_EQ(read.pixels, ReadRgbPage(layered, page).pixels) << page;
    }
    EXPECT_EQ(ReadRgbPage(mixed, 3).pixels, RgbPixelsOf(*images[3]));
}

TEST_P(ModuleFormats, TheFileThatWasOpenedLastIsNotTakenForAnother) {
    if (!EnterTempHome()) return;
    InstallDouble("JWMAXAPI.DLL");
    InstallDouble("mrcr3_1s.dll");
    const ImagePtr images[] = {NoiseImage({33, 5}, 1)};
    const std::string bystander = Saved(*NoiseImage({17, 5}, 1), FF_MAX_Q0);
    const std::string max = folder_.Path("own.max"), xif = folder_.Path("own.xif");
    WriteDeflateTiff(xif, images);

    HIMF file;
    ASSERT_EQ(ImfStart(max.c_str(), IMF_WRITE, &file, FF_MAX_Q0), TAV_OK);
    // Opens another MAX file between the start and the save. Were the page to go to the file
    // opened last, the bystander would hold 2 pages and the new file none, which the two counts
    // below would show.
    EXPECT_EQ(PageCountOf(bystander), 1);
    EXPECT_EQ(SaveRect(file, FF_MAX_Q0, images[0]->Handle(), nullptr, true), TAV_OK);
    ImfEnd(file);
    EXPECT_EQ(PageCountOf(max), 1);
    EXPECT_EQ(PageCountOf(bystander), 1);

    HTAVFILE lent;
    IMG_INFO info;
    IMF_FORMAT format;
    // Through a handle that the client opened, a MAX file can be neither saved to nor queried,
    // while the XIF file below loads that way. The handles stay the client's to close, also after
    // a refusal.
    ASSERT_EQ(TavOpen(max.c_str(), TAV_OPEN_UPDATE, &lent), TAV_OK);
    EXPECT_EQ(ImfSaveEx(lent, FF_MAX_Q0, images[0]->Handle(), true), TAV_ERR_IMF_CREATE);
    EXPECT_EQ(ImfGetPageInfoEx(lent, &info, &format), TAV_ERR_IMF_OPEN);
    TavClose(lent);

    HIMG loaded = nullptr;
    ASSERT_EQ(TavOpen(xif.c_str(), TAV_OPEN_READ, &lent), TAV_OK);
    ASSERT_EQ(ImfLoadEx(lent, &loaded), TAV_OK);
    EXPECT_EQ(RgbPixelsOf(*ImagePtr(CImage::CheckHandle(loaded))), RgbPixelsOf(*images[0]));
    TavClose(lent);
}

TEST_P(ModuleFormats, WithoutTheirModulesMaxAndXifAreRefused) {
    const ImagePtr images[] = {NoiseImage({16, 5}, 1)};
    // Starts at 1, so the 0 has to be written by the call.
    int canAppend = 1;
    ImfGetAppendMode(FF_MAX_Q0, &canAppend);
    EXPECT_EQ(canAppend, 0);
    EXPECT_EQ(Read(kMaxSignature).result, TAV_ERR_IMF_UNSUPPORTED);
    EXPECT_EQ(ImfSave(folder_.Path("new.max").c_str(), FF_MAX_Q0, images[0]->Handle(), false), TAV_ERR_IMF_UNSUPPORTED);

    const std::string path = folder_.Path("layers.xif");
    WriteDeflateTiff(path, images);
    // Counting the pages needs no module; only decoding one does.
    EXPECT_EQ(PageCountOf(path), 1);
    EXPECT_EQ(ReadRgbPage(path).result, TAV_ERR_IMF_UNSUPPORTED);
    // The text is checked for the object engine alone; the result above is the same for both.
    if (IsObjectEngine()) {
        EXPECT_EQ(
            LastErrorText(),
            "a TIFF page of Deflate compression 8 is read only by the XIF module mrcr3_1s.dll, which is not installed");
    }
}

}  // namespace
}  // namespace tav::test

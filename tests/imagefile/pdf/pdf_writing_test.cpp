// Images written as PDF files, checked by other programs, and the writer's settings.
#include <tav/image.hpp>

#include <sys/stat.h>

#include <filesystem>

#include "API/last_error.h"
#include "imagefile/pdf/pdf_settings.h"
#include "imagefile/raster.h"
#include "support/full_medium.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

// The tests write PDF files through the library and read them back through ImagesOf. There the
// library reads only the TIFF files that pdfimages extracts and never the PDF itself.
class PdfWriting : public testing::Test {
protected:
    /// The images of a sound file, in their order.
    std::vector<RgbPixels> ImagesOf(const std::string& path) {
        const TempFolder images;
        // The && joins both programs into one exit code: if qpdf finds an error or gives a
        // warning, pdfimages does not run, the check below fails and the result is empty.
        const std::string command = "qpdf --check " + path + " >/dev/null && pdfimages -tiff " + path;
        EXPECT_EQ(std::system((command + " " + images.Path("image")).c_str()), 0);
        std::vector<RgbPixels> pixels;
        // pdfimages numbers its files after the prefix in the order of the document, so the order
        // of the names decides the order of the result.
        for (const std::string& name : images.Names()) {
            const RgbPage page = ReadRgbPage(images.Path(name));
            EXPECT_EQ(page.result, TAV_OK);
            pixels.push_back(page.pixels);
        }
        return pixels;
    }

    // Members are destroyed in reverse order, so the folder goes while the library object still
    // exists. Keep this one first.
    StartedLibrary library_;
    TempFolder folder_;
};

TEST_F(PdfWriting, BatchesKeepEveryPixelAndMayOverlap) {
    const std::string path = folder_.Path("batch.pdf"), otherPath = folder_.Path("other.pdf");
    void *batch = nullptr, *other = nullptr;
    // Both batches are open at once, and the second is filled and closed before the first gets a
    // page, so neither may rely on state that they share.
    ASSERT_EQ(ImfBatchSaveOpen(path.c_str(), FF_PDF, &batch), TAV_OK);
    ASSERT_EQ(ImfBatchSaveOpen(otherPath.c_str(), FF_PDF, &other), TAV_OK);
    CImage letter;
    // At 300 dpi, 2550 x 3300 pixels are 8.5 x 11 inches, or 612 x 792 points, the MediaBox
    // expected below.
    ASSERT_TRUE(letter.Create({2550, 3300}, {300, 300}, 1));
    EXPECT_EQ(ImfBatchSave(letter.Handle(), other, FF_UNCHANGED), TAV_OK);
    EXPECT_EQ(ImfBatchSaveClose(other), TAV_OK);
    // A closed handle is no longer a batch, and closing it again must come back with an error
    // code.
    EXPECT_EQ(ImfBatchSaveClose(other), TAV_ERR_MODULE_LOAD);
    EXPECT_NE(ReadFileText(otherPath).find("/MediaBox[0 0 612 792]"), std::string::npos);
    EXPECT_NE(ReadFileText(otherPath).find("/Producer(Vardelin Kitvane V12.7)"), std::string::npos);
    // The page is cut to whole points, not rounded, and the image keeps its own size: 102 pixels at 200 dpi and 103 at
    // 300 are 36.72 and 24.72 points.
    const std::string uneven = folder_.Path("uneven.pdf");
    void* unevenBatch = nullptr;
    ASSERT_EQ(ImfBatchSaveOpen(uneven.c_str(), FF_PDF, &unevenBatch), TAV_OK);
    EXPECT_EQ(ImfBatchSave(NoiseImage({102, 103}, 1)->Handle(), unevenBatch, FF_PDF), TAV_OK);
    EXPECT_EQ(ImfBatchSaveClose(unevenBatch), TAV_OK);
    EXPECT_NE(ReadFileText(uneven).find("/MediaBox[0 0 36 24]"), std::string::npos);
    EXPECT_NE(ReadFileText(uneven).find("q 36.7200 0 0 24.7200 0.0000 0.0000 cm"), std::string::npos);

    std::vector<RgbPixels> expected;
    for (const ImagePtr& image : {NoiseImage({33, 20}, 1), NoiseImage({33, 20}, 4), NoiseImage({33, 20}, 8),
                                  NoiseImage({33, 20}, 8, NoisePalette::kColors), NoiseImage({333, 200}, 24)}) {
        EXPECT_EQ(ImfBatchSave(image->Handle(), batch, FF_PDF), TAV_OK);
        expected.push_back(RgbPixelsOf(*image));
    }
    // An open batch takes FF_PDF or FF_UNCHANGED. Another format is refused, and the refusal must
    // leave the batch usable, with the five earlier pages whole.
    EXPECT_EQ(ImfBatchSave(letter.Handle(), batch, FF_PNG), TAV_ERR_IMF_FORMAT);
    EXPECT_EQ(ImfBatchSaveClose(batch), TAV_OK);
    EXPECT_EQ(ImagesOf(path), expected);
    // Each document names its images from image0 on.
    EXPECT_NE(ReadFileText(otherPath).find("<</image0 "), std::string::npos);
    EXPECT_NE(ReadFileText(path).find("<</image4 "), std::string::npos);
    // Five images end at image4. An image5 would mean that the refused page got in, or that the
    // count ran on from the two documents written before.
    EXPECT_EQ(ReadFileText(path).find("<</image5 "), std::string::npos);
}

TEST_F(PdfWriting, ABatchReplacesAnEarlierDocumentOnlyOnceItIsFinished) {
    const std::string path = folder_.Write("batch.pdf", "earlier work");
    // Under the usual umask of 022 a new file gets 0644, so finding 0640 at the end shows that the
    // mode of the replaced file was carried over.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const ImagePtr image = NoiseImage({333, 200}, 24);
    void* batch = nullptr;
    {
        // Writing runs out of space while this object lives. The 199800 bytes of noise in the
        // image exceed the 1000 by far, and the block ends before the second batch, which has to
        // succeed.
        const FullMedium full(1000);
        ASSERT_EQ(ImfBatchSaveOpen(path.c_str(), FF_PDF, &batch), TAV_OK);
        EXPECT_EQ(ImfBatchSave(image->Handle(), batch, FF_PDF), TAV_ERR_DISK_FULL);
        // The error names the file that the caller asked for, even though the earlier document at
        // that path is still untouched.
        EXPECT_EQ(LastErrorText(), path);
        // Closing reports the failed save once more instead of success, so a caller that checks
        // only the close still learns of it.
        EXPECT_EQ(ImfBatchSaveClose(batch), TAV_ERR_DISK_FULL);
    }
    EXPECT_EQ(ReadFileText(path), "earlier work");
    // No partial or temporary file may stay behind in the folder after the failure.
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"batch.pdf"});

    ASSERT_EQ(ImfBatchSaveOpen(path.c_str(), FF_PDF, &batch), TAV_OK);
    EXPECT_EQ(ImfBatchSave(image->Handle(), batch, FF_PDF), TAV_OK);
    EXPECT_EQ(ReadFileText(path), "earlier work") << "while the batch is open";
    EXPECT_EQ(ImfBatchSaveClose(batch), TAV_OK);
    EXPECT_EQ(ImagesOf(path), std::vector<RgbPixels>{RgbPixelsOf(*image)});
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & ACCESSPERMS, 0640U);
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"batch.pdf"});
}

TEST_F(PdfWriting, SavesARectangleOfAnImage) {
    // The left edge at column 3 is not on a byte boundary, so at 1 bit a pixel the rows have to be
    // shifted, not just copied.
    const RECT rect{3, 5, 40, 27};
    for (const int bits : {1, 8, 24}) {
        const Raster raster = Raster::Pattern(50, 30, bits);
        const std::string path = folder_.Path(std::to_string(bits) + ".pdf");
        ASSERT_EQ(ImfSaveRect(path.c_str(), FF_PDF, ImageOf(raster)->Handle(), &rect, false), TAV_OK);
        // The expected pixels are cropped by the Raster helper, so they do not depend on how
        // ImfSaveRect cuts.
        EXPECT_EQ(ImagesOf(path), std::vector<RgbPixels>{RgbPixelsOf(*ImageOf(raster.Cropped(rect)))}) << bits;
    }
}

TEST_F(PdfWriting, FailuresAreReported) {
    // Without a temporary home the test ends here and checks nothing, since it removes a module
    // from that home.
    if (!EnterTempHome()) return;
    // Before any load: where the sanitizers run, a module once loaded stays so.
    const std::filesystem::path module = std::filesystem::read_symlink(HomePath("VPDFLib.dll"));
    RemoveFromHome("VPDFLib.dll");
    EXPECT_EQ(SaveRaster(folder_.Path("page.pdf"), FF_PDF, Raster::Pattern(8, 8, 1)), TAV_ERR_MODULE_LOAD);
    // The same link is put back. The opens below succeed only if the failed load was not
    // remembered.
    std::filesystem::create_symlink(module, HomePath("VPDFLib.dll"));

    void* batch = nullptr;
    EXPECT_EQ(ImfBatchSaveOpen(folder_.Path("no/folder.pdf").c_str(), FF_PDF, &batch), TAV_ERR_FILE_OPEN);
    // /dev/full can be opened, but each write to it fails for lack of space, so the error can only
    // come up later than here.
    ASSERT_EQ(ImfBatchSaveOpen("/dev/full", FF_PDF, &batch), TAV_OK);
    CImage undivided;
    ASSERT_TRUE(undivided.Create({8, 8}, {300, 300}, 1));
    // A page is measured in points, pixels * 72 / dpi, which has no value at 0 dpi.
    undivided.SetResolution({0, 300});
    EXPECT_EQ(ImfBatchSave(undivided.Handle(), batch, FF_PDF), TAV_ERR_IMF_WRITE) << "a page of no resolution";
    // The refused page does not end the batch: closing still tries to write and reports its own
    // error.
    EXPECT_EQ(ImfBatchSaveClose(batch), TAV_ERR_DISK_FULL);
    EXPECT_EQ(LastErrorText(), "/dev/full");
}

// The set keeps the position of the walk itself, so it is passed without const, and a second walk
// over the same set must not run in between. kEnd marks the end and cannot be a value.
std::vector<int32_t> ValuesOf(IPdfValueSet& set) {
    std::vector<int32_t> values;
    for (int32_t value = set.First(); value != IPdfValueSet::kEnd; value = set.Next()) values.push_back(value);
    return values;
}

TEST(PdfSettings, EachLevelSwitchesOffWhatItLacks) {
    using enum IPdfSettings::Flag;
    // Each entry has the level, the key length expected after ApplyLevel and the flags expected,
    // one digit each in the order of kFlags. At level 2 only Flag21 and Flag4 stay on; level -1
    // acts like level 5.
    const std::tuple<int, int, std::string> kLevels[] = {{0, 0, "00000000"},  {1, 5, "00000000"},  {2, 5, "11000000"},
                                                         {3, 5, "11110000"},  {4, 16, "11111110"}, {5, 16, "11111111"},
                                                         {-1, 16, "11111111"}};
    for (const auto& [level, keyLength, expected] : kLevels) {
        const auto kFlags = {Flag21, Flag4, Flag17, Flag18, Flag19, Flag20, Flag22, Flag23};
        PdfSettings settings;
        // All flags are switched on first, so a 0 in the result is one that the level took away.
        // The key length starts at 40, above every expected value, to show the cut to 0, 5 or 16.
        for (const IPdfSettings::Flag flag : kFlags) settings.Set(flag, true);
        EXPECT_TRUE(settings.SetKeyLength(40));
        settings.Set(IPdfSettings::CompatibilityLevel, level);
        settings.ApplyLevel();
        std::string flags;
        for (const IPdfSettings::Flag flag : kFlags) flags += settings.Get(flag) ? '1' : '0';
        EXPECT_EQ(std::pair(settings.KeyLength(), flags), std::pair(keyLength, expected)) << level;
    }
}

TEST(PdfSettings, CopyAddsToCollectionsAndFiltersByItsOwnFlag) {
    PdfSettings source, copy;
    for (const int32_t value : {3, 5, 9}) source.Get(IPdfSettings::ValueSetB).Add(value);
    for (const int32_t number : {2, 0, 3}) source.AppendNumber(number);
    source.AddPair("name", "second");
    source.Set(IPdfSettings::TextOption9, "text");
    copy.AppendNumber(1);
    copy.AddPair("name", "first");
    // The flag is off here but on in the source after the copy, so the filtering has to use the
    // old value before it is overwritten.
    copy.Set(IPdfSettings::Flag21, false);

    copy.CopyFrom(source);
    // The 3 is left out of the copy, while 5 and 9 arrive.
    EXPECT_EQ(ValuesOf(copy.Get(IPdfSettings::ValueSetB)), (std::vector{5, 9}));
    EXPECT_TRUE(copy.Get(IPdfSettings::Flag21));
    // The copy had one number and the source was given 2, 0 and 3, yet the count rises only to 2.
    EXPECT_EQ(copy.NumberCount(), 2);
    copy.SetDefaults();
    EXPECT_STREQ(copy.Get(IPdfSettings::TextOption9), "text");
    const char *name = nullptr, *value = nullptr;
    ASSERT_TRUE(copy.NextPair(name, value));
    // A name that the copy already has keeps its value, and the source's pair is not added as a
    // second one.
    EXPECT_STREQ(value, "first");
    EXPECT_FALSE(copy.NextPair(name, value));
}

}  // namespace
}  // namespace tav::test

/*
 * Edits the pages of TIFF files through the library and compares what is left with libtiff's
 * reading of the file or with its earlier bytes. One test applies random edits both to a file and
 * to a list of rasters in memory, which have to agree after each step. The others provoke refusals
 * and full media, or pack away deleted pages, and check the result, the reported error, the
 * contents of the file and the names left in the folder. Each test runs twice, with false and with
 * true as the parameter.
 */
#include <tiffio.h>

#include <tav/image_settings.h>
#include <filesystem>
#include <optional>
#include <random>

#include "API/last_error.h"
#include "raster.h"
#include "support/full_medium.h"

namespace tav::test {
namespace {

using PageEditing = RasterFiles;
INSTANTIATE_TEST_SUITE_P(Engines, PageEditing, testing::Bool());

/// Pages whose strips mean nothing without their tags.
void WriteAwkwardPages(const std::string& path, const char* mode, bool manyStrips) {
    // Copying only the strips would not do for these: the reader also needs the compression
    // options, the fill order, the photometric meaning, the palette or the planar layout of the
    // page they came from.
    const std::pair<Raster, TiffTags> pages[] = {
        {Raster::Pattern(70, 20, 1), {{TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX3}, {TIFFTAG_GROUP3OPTIONS, 1}}},
        {Raster::Pattern(71, 20, 1), {{TIFFTAG_COMPRESSION, 4}, {TIFFTAG_PHOTOMETRIC, 1}, {TIFFTAG_FILLORDER, 2}}},
        {Raster::Pattern(9, 20, 8).WithPalette(), {{TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS}}},
        {Raster::Pattern(9, 20, 32), {{TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED}}},
        {Raster::Pattern(9, 20, 24), {{TIFFTAG_PLANARCONFIG, manyStrips ? 2 : 1}}}};
    // Takes a copy of each pair, because the tags are added to below and the table is const.
    for (auto [page, tags] : pages) {
        // Six rows to a strip split the 20 rows into strips of 6, 6, 6 and 2.
        if (manyStrips) tags[TIFFTAG_ROWSPERSTRIP] = 6;
        // The mode that was passed in creates the file and sets its byte order; from the second
        // page on "a" appends.
        WriteWithLibtiff(path, std::exchange(mode, "a"), page, tags);
    }
}

TEST_P(PageEditing, RandomEditsMatchAList) {
    // File and source have opposite byte orders, little-endian against big-endian and then the
    // reverse, so each page copied between them has to be converted.
    for (const auto& [mode, sourceMode] : {std::pair{"wl", "wb"}, {"wb", "wl"}}) {
        const std::string path = NewPath(), source = NewPath();
        // Pages of several strips are offered to the object engine only; the single-file engine
        // refuses to copy them, as a later test shows.
        WriteAwkwardPages(path, mode, IsObjectEngine());
        WriteAwkwardPages(source, sourceMode, IsObjectEngine());
        const std::vector<Raster> offered = ReadWithLibtiff(source);
        std::vector<Raster> model = ReadWithLibtiff(path);
        const char* file = path.c_str();

        // Seeded by default, so the same edits come at each run and a failing step can be
        // repeated.
        std::mt19937 random;
        for (int step = 0; step < 80; ++step) {
            const int page = random() % model.size(), from = random() % offered.size();
            const Raster fresh = Raster::Pattern(33, 9, 1, step);
            const int edit = random() % 8;
            if (edit == 0) {
                ASSERT_EQ(ImfAppendPage(file, FF_UNCHANGED, file, page), TAV_OK);
                model.push_back(model[page]);
            } else if (edit == 1) {
                ASSERT_EQ(ImfInsertPage(ImageOf(fresh)->Handle(), FF_TIFG32, file, page), TAV_OK);
                model.insert(model.begin() + page, fresh);
            } else if (edit == 2) {
                // The position may lie past the end, where the page is simply appended. With one
                // page, page 0 gives position 2, which the list has to cut down to 1.
                ASSERT_EQ(ImfInsertPageCopy(file, page + 2, source.c_str(), from), TAV_OK);
                model.insert(model.begin() + std::min<int>(page + 2, model.size()), offered[from]);
            } else if (edit == 3) {
                ASSERT_EQ(ImfUpdatePage(ImageOf(fresh)->Handle(), FF_TIFG4, file, page), TAV_OK);
                model[page] = fresh;
            } else if (edit == 4) {
                ASSERT_EQ(ImfUpdatePageCopy(file, page, source.c_str(), from), TAV_OK);
                model[page] = offered[from];
            } else if (edit == 5) {
                // Packing must not change the pages, so the list stays as it is.
                ASSERT_EQ(ImfPackFile(file), TAV_OK);
            } else if (model.size() > 1) {
                // Edits 6 and 7 delete, which keeps the file from growing at each step. The last
                // page is spared, since the choice of a page divides by their number.
                ASSERT_EQ(ImfDeletePage(file, page), TAV_OK);
                model.erase(model.begin() + page);
            }
            ASSERT_EQ(ReadWithLibtiff(path), model) << "step " << step << ", edit " << edit;
        }
    }
}

// A page is moved by writing the links of the chain; a link that cannot be written fails the move as any other step,
// and the file keeps its pages in their order. The medium fills up once the inserted page has been added at the end.
TEST_P(PageEditing, AMoveWhoseLinksCannotBeWrittenFailsAndChangesNothing) {
    const std::string path = NewPath();
    // The three widths differ, so the order of the pages can be read from the result.
    const Raster first = Raster::Pattern(16, 4, 1), last = Raster::Pattern(24, 4, 1);
    const Raster inserted = Raster::Pattern(32, 4, 1);
    ASSERT_EQ(SaveRaster(path, FF_TIFG4, first), TAV_OK);
    ASSERT_EQ(SaveRaster(path, FF_TIFG4, last, true), TAV_OK);

    // Static, so that the callback can reach it without a capture, which a lambda needs to be if
    // it is to become a plain function pointer.
    static std::optional<FullMedium> medium;
    ImgSetCallback([](tagPROGRESSMONITOR* progress) {
        if (progress->percent == 100) medium.emplace(1);  // no byte of the file can be written from here on
        return TAV_OK;
    });
    const tagTAVERR result = ImfInsertPage(ImageOf(inserted)->Handle(), FF_TIFG4, path.c_str(), 0);
    ImgSetCallback(nullptr);
    const bool filled = medium.has_value();
    // Released before the first assertion, which would leave the test on failure and keep the
    // medium full for later ones.
    medium.reset();
    ASSERT_TRUE(filled);
    EXPECT_EQ(result, TAV_ERR_IMF_READ);
    // The inserted page stays where it was added, at the end; only its move to the front has
    // failed.
    EXPECT_EQ(ReadWithLibtiff(path), (std::vector{first, last, inserted}));
}

TEST_P(PageEditing, ARefusedEditChangesNothing) {
    const Raster page = Raster::Pattern(40, 40, 1);
    const std::string path = NewPath(), pcx = NewPath(), strips = NewPath();
    ASSERT_EQ(SaveRaster(path, FF_TIFLZW, page), TAV_OK);
    ASSERT_EQ(SaveRaster(path, FF_TIFG4, page, true), TAV_OK);
    ASSERT_EQ(SaveRaster(pcx, FF_PCX, page), TAV_OK);
    const std::string before = ReadFileText(path);
    // One byte short, so the second page cannot be copied whole.
    const std::string cutShort = FileOf(before.substr(0, before.size() - 1));
    const char* file = path.c_str();

    EXPECT_EQ(ImfAppendPage(file, FF_UNCHANGED, file, 0), TAV_ERR_IMF_UNSUPPORTED);
    EXPECT_EQ(ImfAppendPage(file, FF_TIFG31, file, 1), TAV_ERR_IMF_UNSUPPORTED);
    EXPECT_EQ(ImfAppendPage(file, FF_UNCHANGED, pcx.c_str(), 0), TAV_ERR_IMF_UNSUPPORTED);
    EXPECT_EQ(ImfAppendPage(file, FF_TIFG4, cutShort.c_str(), 1), TAV_ERR_IMF_WRITE);
    EXPECT_EQ(ImfInsertPage(ImageOf(page)->Handle(), FF_BMP_NO, file, 0), TAV_ERR_IMF_SINGLE_PAGE);
    EXPECT_EQ(ImfUpdatePage(ImageOf(page)->Handle(), FF_TIFG4, file, 2), TAV_ERR_IMF_FORMAT);
    EXPECT_EQ(ImfUpdatePageCopy(file, -1, file, 1), TAV_ERR_IMF_FORMAT);
    EXPECT_EQ(ImfPackFile(file), TAV_ERR_IMF_UNSUPPORTED);
    // The file, the PCX file and the short copy: no refused edit has left another file behind. The
    // path for the strips is only a name so far.
    EXPECT_EQ(folder_.Names().size(), 3u);
    if (!IsObjectEngine()) {
        // Eight rows to a strip make 5 strips of the 40 rows.
        WriteWithLibtiff(strips, "w", page, {{TIFFTAG_ROWSPERSTRIP, 8}});
        EXPECT_EQ(ImfAppendPage(file, FF_UNCHANGED, strips.c_str(), 0), TAV_ERR_IMF_FORMAT);
    }
    // Has to stay the last library call before the error is fetched, which reports page 2 and the
    // path of this edit.
    EXPECT_EQ(ImfDeletePage(file, 2), TAV_ERR_IMF_FORMAT);
    EXPECT_EQ(ReadFileText(path), before);

    int value = 0;
    char text[512];
    EXPECT_EQ(TavGetLastError(&value, text, sizeof text), TAV_ERR_IMF_FORMAT);
    EXPECT_EQ(std::pair(value, std::string(text)), std::pair(2, path));
}

TEST_P(PageEditing, PackingDropsDeletedPagesAndEmptyFiles) {
    namespace fs = std::filesystem;
    const Raster page = Raster::Pattern(40, 40, 8);
    const std::string path = NewPath();
    ASSERT_EQ(SaveRaster(path, FF_TIFNO, page), TAV_OK);
    const std::string onePage = ReadFileText(path);
    const fs::perms access = fs::status(path).permissions();

    ASSERT_EQ(ImfDeletePage(path.c_str(), 0), TAV_OK);
    ASSERT_EQ(SaveRaster(path, FF_TIFNO, page, true), TAV_OK);
    ASSERT_EQ(ImfPackFile(path.c_str()), TAV_OK);
    // Deleting the page and appending the same one again leaves a dead page in the file. Once
    // packed, it equals byte for byte the file that was saved with one page.
    EXPECT_EQ(ReadFileText(path), onePage);
    EXPECT_EQ(fs::status(path).permissions(), access);

    ASSERT_EQ(ImfDeletePage(path.c_str(), 0), TAV_OK);
    // With its only page deleted, the file has nothing to keep, and packing removes it.
    EXPECT_EQ(ImfPackFile(path.c_str()), TAV_OK);
    EXPECT_TRUE(folder_.Names().empty());
}

TEST_P(PageEditing, PackingOnAFullMediumLeavesTheFileWhole) {
    const std::string path = NewPath();
    for (int page = 0; page < 3; ++page)
        ASSERT_EQ(SaveRaster(path, FF_TIFNO, Raster::Pattern(90, 90, 8), true), TAV_OK);
    ASSERT_EQ(ImfDeletePage(path.c_str(), 0), TAV_OK);
    const std::string before = ReadFileText(path);
    tagTAVERR result = TAV_OK;
    {
        // Two of three equal pages remain, about two thirds of the file, so the packed file cannot
        // fit into half of the old size.
        const FullMedium medium(before.size() / 2);
        result = ImfPackFile(path.c_str());
    }
    EXPECT_EQ(result, TAV_ERR_DISK_FULL);
    EXPECT_EQ(LastErrorText(), path);
    EXPECT_EQ(ReadFileText(path), before);
    EXPECT_EQ(folder_.Names().size(), 1u);
}

}  // namespace
}  // namespace tav::test

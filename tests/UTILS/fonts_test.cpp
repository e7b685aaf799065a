// The TrueType reader against FreeType, and the table of fonts with its cache.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <tav/diagnostics.hpp>
#include <tav/system_fonts.hpp>

#include "platform/byte_order.h"
#include "support/full_medium.h"
#include "support/started_library.h"
#include "support/temp_folder.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

const std::string kFolder = "/usr/share/fonts/truetype/liberation/";
const std::string kSerif = kFolder + "LiberationSerif-BoldItalic.ttf";
const std::string kMono = kFolder + "LiberationMono-Regular.ttf";

// Frees the three arrays before the outline that points to them; the list has copied all four
// pointers before the first is freed.
struct OutlineDeleter {
    void operator()(SF_Outline_* outline) const {
        for (void* block :
             std::initializer_list<void*>{outline->points, outline->onCurve, outline->contourEnds, outline})
            TavDiagFree(block);
    }
};
using OutlinePtr = std::unique_ptr<SF_Outline_, OutlineDeleter>;

// Compares one glyph in unscaled font units. An assertion that fails here ends this function only,
// so the caller wraps it in ASSERT_NO_FATAL_FAILURE.
void ExpectSameGlyph(TT_Font& font, uint16_t code, FT_GlyphSlot expected) {
    double advance = 0, height = 0;
    ASSERT_TRUE(font.GetFontCharSize(code, advance, height));
    EXPECT_EQ(advance, expected->metrics.horiAdvance);
    const OutlinePtr outline(font.LoadCharOutline(code));
    ASSERT_TRUE(outline);
    ASSERT_EQ(outline->pointCount, expected->outline.n_points);
    ASSERT_EQ(outline->contourCount, expected->outline.n_contours);
    EXPECT_TRUE(
        std::equal(outline->contourEnds, outline->contourEnds + outline->contourCount, expected->outline.contours));

    // FreeType moves a glyph sideways to its stated bearing, and rounds scaled components.
    const double shift = outline->pointCount > 0 ? expected->outline.points[0].x - outline->points[0].x : 0;
    // The shift comes from the first point and must fit all the others: if that point lies at 25
    // here and at 40 in FreeType, 15 is added to each x. An outline without points gives 0 and
    // skips the loop.
    for (int i = 0; i < outline->pointCount; ++i) {
        ASSERT_NEAR(outline->points[i].x + shift, expected->outline.points[i].x, 1);
        ASSERT_NEAR(outline->points[i].y, expected->outline.points[i].y, 1);
        // Bit 0 of a FreeType tag marks a point on the curve; the other bits carry unrelated data.
        ASSERT_EQ(outline->onCurve[i], expected->outline.tags[i] & 1);
    }
}

void ExpectSameAsFreeType(TT_Font& font, const std::string& path) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    // Closing the library also closes the face opened from it, so the face needs no release of its
    // own, even when an assertion returns early.
    const std::unique_ptr<FT_LibraryRec_, FT_Error (*)(FT_Library)> release(library, FT_Done_FreeType);
    ASSERT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0);
    // The loop stops before 0xFFFF, because a 16-bit counter could never exceed that value and a
    // loop including it would not end.
    for (uint16_t code = 0; code < UINT16_MAX; ++code) {
        const int glyph = static_cast<int>(FT_Get_Char_Index(face, code));
        // The reader may answer a missing character with a negative index, FreeType answers with
        // 0; max makes the two comparable.
        ASSERT_EQ(std::max(font.GetCharacterIndex(code), 0), glyph) << code;
        if (glyph == 0) continue;
        ASSERT_EQ(FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE), 0);
        ASSERT_NO_FATAL_FAILURE(ExpectSameGlyph(font, code, face->glyph)) << code;
    }
}

// An entry of the font's table directory holds a tag, a checksum and then the offset, 8 bytes
// after the tag's start. The search takes the first match, which lies in the directory at the
// front of the file; the tag has to be present.
size_t TableOffset(const std::string& font, const char* tag) { return LoadBig<uint32_t>(&font[font.find(tag) + 8]); }

TEST(TrueType, ReadsWhatFreeTypeReads) {
    TT_Font font(true);
    ASSERT_TRUE(font.Init(kSerif.c_str()));
    char name[TT_Font::kTextSize];
    font.GetPostName(name);
    EXPECT_STREQ(name, "LiberationSerif-BoldItalic");
    EXPECT_EQ(font.GetFontStyle(), TT_STYLE_SERIF | TT_STYLE_BOLD | TT_STYLE_ITALIC);
    EXPECT_EQ(font.GetFontPitchAndFamily(), TT_FAMILY_ROMAN | TT_PITCH_VARIABLE);
    EXPECT_TRUE(font.GetFontCharSet() & TT_CHARSET_WESTERN);
    ExpectSameAsFreeType(font, kSerif);

    uint16_t platform = 0, encoding = 0;
    const int umlaut = font.GetCharacterIndex(u'Ä');
    EXPECT_FALSE(font.SelectCharmap(3, 9));
    // Switches to the first character map, whatever it is, so that SelectDefaultCharmap has
    // something to undo. The tuple then shows the Windows Unicode map (3, 1) and the same glyph as
    // before.
    EXPECT_TRUE(font.SetXCharMap(0, platform, encoding));
    EXPECT_TRUE(font.SelectDefaultCharmap(platform, encoding));
    EXPECT_EQ(std::tuple(platform, encoding, font.GetCharacterIndex(u'Ä')), std::tuple(3, 1, umlaut));
}

TEST(TrueType, MeasuresBoxesAndComparesWidths) {
    TT_Font font(false);
    ASSERT_TRUE(font.Init(kMono.c_str()));
    const OutlinePtr bar(font.LoadCharOutline('_'));
    const std::span<SF_Point> points(bar->points, bar->pointCount);
    const auto [lowest, highest] = std::ranges::minmax(points, {}, &SF_Point::y);
    // The values start at 1 so that a result of 0, as for the missing character below, must have
    // been written by the call.
    double left = 1, width = 1, belowBottom = 1, bottom = 1;
    ASSERT_TRUE(font.GetCharBBox('_', left, width, belowBottom, bottom));
    EXPECT_EQ(left + width, std::ranges::max(points, {}, &SF_Point::x).x);
    // The first value lies one bar thickness below the bar: with a bar from -200 to -100, it is 2
    // * -200 + 100 = -300.
    EXPECT_EQ(std::pair(belowBottom, bottom), std::pair(2 * lowest.y - highest.y, lowest.y));
    EXPECT_FALSE(font.GetCharBBox(u'中', left, width, belowBottom, bottom));
    EXPECT_EQ(width, 0);

    constexpr double kAdvance = 1229;
    double measured[TT_Font::kReferenceCharacters];
    // Even positions get 2.5 times the font's advance and odd ones 0.5 times. Measured at the size
    // of the font unit, the ratios have the mean 1.5, and each lies 1 away from it, so variance
    // and mean absolute deviation are both 1. This needs an even number of reference characters.
    for (int i = 0; double& each : measured) each = kAdvance * (i++ % 2 ? 0.5 : 2.5);
    ASSERT_TRUE(font.CalcFontRatio(font.GetFontUnit(), measured));
    EXPECT_EQ(std::tuple(font.GetFontMean(), font.GetFontVariance(), font.GetFontAbsMean()), std::tuple(1.5, 1, 1));
}

TEST(TrueType, RefusesDamagedFonts) {
    const TempFolder folder;
    const std::string sound = ReadFileText(kMono);
    TT_Font font(false);
    // The bytes are those of a sound font; the name ending in .ttc is enough for a refusal.
    EXPECT_FALSE(font.Init(folder.Write("fonts.ttc", sound).c_str()));
    EXPECT_EQ(font.GetErrorCode(), TT_ERR_OPEN);

    ASSERT_TRUE(font.Init(kMono.c_str()));
    const int composite = font.GetCharacterIndex(u'Ä');
    const char* const locations = &sound[TableOffset(sound, "loca")];
    // The format field is a big-endian 16-bit number at offset 50 of "head", so its low byte at 51
    // tells long from short.
    const bool longLocations = sound[TableOffset(sound, "head") + 51];
    // Long entries of "loca" hold the offset itself in 4 bytes, short ones half of it in 2: a
    // short entry of 300 means offset 600.
    const size_t start =
        longLocations ? LoadBig<uint32_t>(locations + 4 * composite) : 2 * LoadBig<uint16_t>(locations + 2 * composite);
    std::string damaged = sound;
    // A glyph starts with a 10-byte header. In a composite, 2 bytes of flags follow and then the
    // index of the first component, at 12, which now names the glyph itself.
    StoreBig<uint16_t>(&damaged[TableOffset(sound, "glyf") + start + 12], composite);
    // The number at offset 34 of "hhea" counts the 4-byte records of advance and bearing in
    // "hmtx"; clearing them gives every character the width 0.
    std::fill_n(&damaged[TableOffset(sound, "hmtx")], 4 * LoadBig<uint16_t>(&sound[TableOffset(sound, "hhea") + 34]),
                0);
    ASSERT_TRUE(font.Init(folder.Write("damaged.ttf", damaged).c_str()));
    EXPECT_FALSE(font.LoadCharOutline(u'Ä')) << "a glyph that contains itself";
    EXPECT_EQ(font.GetErrorCode(), TT_ERR_GLYPH);
    const double measured[TT_Font::kReferenceCharacters] = {};
    EXPECT_FALSE(font.CalcFontRatio(10, measured)) << "no width to compare with";

    std::mt19937 random(1);
    for (int round = 0; round < 40; ++round) {
        damaged = sound;
        // Four of the changes fall into the first 500 bytes, where the header and table directory
        // lie; the rest may hit anything. The fixed seed makes each run damage the same bytes.
        for (int i = 0; i < 2000; ++i) damaged[random() % (i < 4 ? 500 : damaged.size())] = static_cast<char>(random());
        // The result is ignored, since the calls below have to cope with a font that was refused
        // too.
        font.Init(folder.Write("damaged.ttf", damaged).c_str());
        for (uint16_t code = 0; code < 0x200; ++code) {
            const OutlinePtr outline(font.LoadCharOutline(code));
            // Going by this check, GetInitError is true when the last load succeeded, despite its
            // name. It is therefore asked after LoadCharOutline.
            EXPECT_EQ(outline != nullptr, font.GetInitError());
        }
    }
}

// The logging hook is a plain function pointer and carries no context, so the count is a global.
int openedFonts = 0;

// Looks at the format alone and leaves the arguments unread; a message that starts with "TTF
// started" counts as one opened file.
void CountOpenedFonts(const char* format, ...) { openedFonts += std::string_view(format).starts_with("TTF started"); }

/// Makes the table anew, and counts the font files that this opens.
std::span<SF_FONT> FreshTable() {
    // Drops the old table so that the next one has to come from the cache or the font files. Spans
    // returned earlier must not be used after this.
    FreeSysFontDataTables();
    openedFonts = 0;
    ttf_logline = CountOpenedFonts;
    EXPECT_EQ(InitSysFontDataTables(), TAV_OK);
    SF_FONT* table = nullptr;
    int16_t count = 0;
    GetSysFontInfoTable(table, &count);
    return {table, static_cast<size_t>(count)};
}

TEST(SystemFonts, CacheServesWhileTheSameFilesAreListed) {
    if (!EnterTempHome()) return;
    const StartedLibrary library;
    const std::string cache = std::getenv("XDG_CONFIG_HOME") + std::string("/tav/fontlst2.kxf");
    // The second value names the same file as the first, by a relative path in other letter case,
    // and yields no entry of its own. Four values thus give two entries, one of them unreadable.
    const std::string registry = "[SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\nserif=string:" + kSerif +
                                 "\nagain=string:truetype/liberation/LIBERATIONSERIF-BOLDITALIC.TTF"
                                 "\nother=string:other.ttc\ngone=string:gone.ttf\n";
    WriteFileText(HomePath("registry.conf"), registry);
    // The first pass builds the table and writes the cache; the second gets the same table from
    // the cache without opening a font.
    for (const int expectedOpens : {2, 0}) {
        const std::span<SF_FONT> table = FreshTable();
        EXPECT_EQ(openedFonts, expectedOpens);
        ASSERT_EQ(table.size(), 2);
        EXPECT_STREQ(table[0].family, "Liberation Serif");
        EXPECT_EQ(table[1].index, SF_FONT::kUnreadable);
        ExpectSameAsFreeType(*table[0].font, kSerif);
    }
    const std::string whole = ReadFileText(cache);
    // A head of 22 bytes, an entry of 544 with a font image of 1320, and an entry without an
    // image: 2430 bytes.
    EXPECT_EQ(whole.size(), 22 + 544 + 1320 + 544);

    // One missing byte makes the whole cache invalid, so both files are opened again.
    WriteFileText(cache, whole.substr(0, whole.size() - 1));
    FreshTable();
    EXPECT_EQ(openedFonts, 2);

    // The size stays right and only the font image turns to 0xFF. The name then has no terminator
    // and must be cut to fit the buffer, and loading an outline must return, with whatever result.
    WriteFileText(cache, std::string(whole).replace(22 + 544, 1320, 1320, '\xFF'));
    TT_Font& garbled = *FreshTable()[0].font;
    char name[TT_Font::kTextSize];
    garbled.GetPostName(name);
    EXPECT_EQ(std::strlen(name), sizeof name - 1);
    const OutlinePtr outline(garbled.LoadCharOutline('A'));

    WriteFileText(HomePath("registry.conf"), registry + "mono=string:" + kMono + "\n");
    const std::string older = ReadFileText(cache);
    {
        // There is room for the head, the first entry and 100 of the 1320 bytes of its image.
        const FullMedium fullDisk(22 + 544 + 100);
        FreeSysFontDataTables();
        openedFonts = 0;
        EXPECT_EQ(InitSysFontDataTables(), TAV_ERR_INIT) << "the first font's image does not fit into the cache";
        EXPECT_EQ(openedFonts, 1) << "the build stops there";
        SF_FONT* table = nullptr;
        // Starts at -1 so that the 0 below must come from the call.
        int16_t count = -1;
        GetSysFontInfoTable(table, &count);
        EXPECT_EQ(count, 0);
    }
    EXPECT_TRUE(ReadFileText(cache) == older) << "the cache is replaced only by a whole one";
    EXPECT_EQ(FreshTable().size(), 3);
    EXPECT_EQ(openedFonts, 3);
    const std::string cacheFolder = cache.substr(0, cache.rfind('/'));
    // With a plain file in the folder's place, the cache can be neither read nor made. The folder
    // is moved back afterwards.
    std::filesystem::rename(cacheFolder, cacheFolder + ".aside");
    WriteFileText(cacheFolder, "a file where the folder was");
    EXPECT_EQ(FreshTable().size(), 3) << "a cache that cannot be made only means that there is none";
    std::filesystem::remove(cacheFolder);
    std::filesystem::rename(cacheFolder + ".aside", cacheFolder);
    RemoveFromHome("registry.conf");
    EXPECT_GE(FreshTable().size(), 12) << "without the key, the font folders are searched";
}

// A font file that takes another's name by a rename with its times, as copies that keep times give, is read anew.
TEST(SystemFonts, CacheServesOnlyTheVersionsOfTheFilesThatItWasMadeOf) {
    if (!EnterTempHome()) return;
    const StartedLibrary library;
    const TempFolder folder;
    const std::string path = folder.Path("font.ttf");
    std::filesystem::copy_file(kSerif, path);
    // Without this wait the font would count as just written, no cache would stand for it, and the
    // second pass would open it again.
    WaitUntilSettled(path);
    WriteFileText(HomePath("registry.conf"),
                  "[SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\nfont=string:" + path + "\n");
    for (const int expectedOpens : {1, 0}) {
        EXPECT_STREQ(FreshTable()[0].family, "Liberation Serif");
        EXPECT_EQ(openedFonts, expectedOpens);
    }

    const std::string other = folder.Path("other.ttf");
    std::filesystem::copy_file(kMono, other);
    // Equal modification times leave that stamp unable to tell the two files apart; the change has
    // to be noticed by something else.
    std::filesystem::last_write_time(other, std::filesystem::last_write_time(path));
    std::filesystem::rename(other, path);
    EXPECT_STREQ(FreshTable()[0].family, "Liberation Mono");
    EXPECT_EQ(openedFonts, 1);
    RemoveFromHome("registry.conf");
}

// A font file written a moment before may be written again under the same stamp, so no cache stands for it: the next
// table reads it again, also while it is that recent still.
TEST(SystemFonts, CacheStandsForNoFontWrittenAMomentBefore) {
    if (!EnterTempHome()) return;
    const StartedLibrary library;
    const TempFolder folder;
    const std::string path = folder.Path("font.ttf");
    // Written before the font, so that little time passes between the copy and the two tables that
    // must find it recent.
    WriteFileText(HomePath("registry.conf"),
                  "[SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\nfont=string:" + path + "\n");
    std::filesystem::copy_file(kSerif, path);
    FreshTable();
    EXPECT_EQ(openedFonts, 1);
    struct stat written;
    ASSERT_EQ(::stat(path.c_str(), &written), 0);
    const auto writtenAt =
        std::chrono::seconds(written.st_ctim.tv_sec) + std::chrono::nanoseconds(written.st_ctim.tv_nsec);
    const auto since = std::chrono::system_clock::now().time_since_epoch() - writtenAt;
    // Past 40 milliseconds the font may count as settled, and the second table could rightly come
    // from the cache. A stamp without a fraction of a second is too coarse to judge by.
    if (written.st_ctim.tv_nsec == 0 || since > std::chrono::milliseconds(40)) {
        GTEST_SKIP() << "the table was made too long after the font was written";
    }
    FreshTable();
    EXPECT_EQ(openedFonts, 1);

    WaitUntilSettled(path);
    FreshTable();
    // The first call after the wait opens the font and caches it; this one resets the count and
    // has to find the cache.
    FreshTable();
    EXPECT_EQ(openedFonts, 0) << "a font that has settled is cached";
    RemoveFromHome("registry.conf");
}

}  // namespace
}  // namespace tav::test

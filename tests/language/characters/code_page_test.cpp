/*
 * Checks the conversions between Unicode, the internal codes and the 8-bit and 16-bit character
 * sets, with iconv as an independent reference for the published pages. Later tests cover finding
 * and listing pages by name, and the pages that a user adds through a set file in the home
 * directory. The model learns the names in such a file when it starts, so these tests enter a
 * temporary home, write the file and restart the model before they look at its pages.
 */
#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <regex>

#include "character_fixture.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

using CodePages = CharacterModel;

/// Decodes with the C library, up to the first byte that it does not know.
std::u16string Decode(std::string bytes, const char* encoding) {
    // One unit for each byte is enough, as the encodings used here are single-byte ones. Units
    // that iconv does not reach stay zero, which ends the returned string at the first unknown
    // byte.
    std::u16string text(bytes.size(), 0);
    char* input = bytes.data();
    char* output = reinterpret_cast<char*>(text.data());
    size_t inputLeft = bytes.size(), outputLeft = 2 * text.size();
    // Naming the byte order keeps iconv from writing a byte order mark, which would take up the
    // first unit. The units are read back directly, so this expects a little-endian machine.
    const iconv_t converter = iconv_open("UTF-16LE", encoding);
    iconv(converter, &input, &inputLeft, &output, &outputLeft);
    iconv_close(converter);
    return text.c_str();
}

std::vector<std::string> EnumeratedPages() {
    std::vector<std::string> names;
    char name[CHR_PAGE_TEXT_SIZE];
    BOOL multilingual = false;
    // The position in the list is kept by the model, not by the caller, so two enumerations cannot
    // be interleaved.
    tagTAVERR result = ChrGetfirstSet(sizeof name, name, &multilingual);
    for (; result == TAV_OK; result = ChrGetnextSet(sizeof name, name, &multilingual)) names.push_back(name);
    EXPECT_EQ(result, TAV_ERR_CHR_NO_MORE_SETS);
    // Asking again after the end must give the same answer and not start over.
    EXPECT_EQ(ChrGetnextSet(sizeof name, name, &multilingual), TAV_ERR_CHR_NO_MORE_SETS);
    return names;
}

TEST_F(CodePages, PublishedPagesDifferFromTheCLibraryOnlyWhereKnown) {
    // The differing characters stand in the order of their bytes: in the ANSI row Ž (0x8E) comes
    // before ž (0x9E).
    const struct {
        int page;
        const char* encoding;
        std::u16string_view differing;
    } pages[] = {
        {CHR_PAGE_437, "CP437", u"φε■"},
        {CHR_PAGE_ROMAN_8, "HP-ROMAN8", u"—■"},
        {CHR_PAGE_WINDOWS_ANSI, "CP1252", u"Žž"},
        {CHR_PAGE_GREEK_MEMOTEK, "CP737", u"ΪΫ÷°·²■"},
        {CHR_PAGE_WINDOWS_GREEK, "CP1253", u"µ"},
        {CHR_PAGE_WINDOWS_EASTERN, "CP1250", u""},
        {CHR_PAGE_WINDOWS_TURKISH, "CP1254", u"ƒ"},
        {CHR_PAGE_WINDOWS_BALTIC, "CP1257", u"¨¸¯¢²"},
        {CHR_PAGE_WINDOWS_CYRILLIC, "CP1251", u"€"},
        {CHR_PAGE_MACINTOSH, "MACINTOSH", u"◊ﬁﬂı¸"},
        {CHR_PAGE_MAC_CENTRAL_EU, "MAC-CENTRALEUROPE", u"◊"},
    };
    for (const auto& [page, encoding, expected] : pages) {
        std::u16string differing;
        for (int byte = 1; byte <= 0xFF; ++byte) {
            // A byte that the encoding leaves undefined decodes to an empty string, so this reads
            // its terminator, 0. The page must then answer TAV_ERR_CHR_UNKNOWN, or a zero would
            // join the differing characters.
            const WCHAR unicode = Decode(std::string(1, static_cast<char>(byte)), encoding)[0];
            BYTE ours = 0;
            const tagTAVERR result = ChrConvUnicode_2_8P(unicode, page, &ours);
            // Characters that the model does not know at all are passed over. What counts is a
            // known character that gets another byte or only a substitute.
            if (result != TAV_ERR_CHR_UNKNOWN && (result != TAV_OK || ours != byte)) differing += unicode;
        }
        EXPECT_EQ(differing, expected) << encoding;
    }
}

TEST_F(CodePages, SentencesPassThroughTheirWindowsPages) {
    // The second page name has small letters and trailing spaces, neither of which may keep the
    // page from being found.
    const struct {
        const WCHAR* text;
        const char *page, *encoding;
    } cases[] = {
        {u"„Zwölf Boxkämpfer“ jagen Viktor über den großen Deich – 5 €.", "Windows ANSI", "CP1252"},
        {u"Pchnąć w tę łódź jeża lub ośm skrzyń fig.", "windows eastern  ", "CP1250"},
        {u"Ξεσκεπάζω την ψυχοφθόρα βδελυγμία.", "Windows Greek", "CP1253"},
        {u"Съешь же ещё этих мягких французских булок.", "Windows Cyrillic", "CP1251"},
    };
    for (const auto& c : cases) {
        // One buffer serves both directions: the bytes fill its start and are then widened over
        // themselves. It must hold the longest sentence and its zero in wide form.
        WCHAR buffer[80];
        char* const bytes = reinterpret_cast<char*>(buffer);
        EXPECT_EQ(ChrConvUnicode_2_8String(c.text, c.page, bytes), TAV_OK);
        EXPECT_EQ(Decode(bytes, c.encoding), c.text);
        EXPECT_EQ(ChrConv8_2_UnicodeString(bytes, c.page, buffer), TAV_OK);
        EXPECT_EQ(std::u16string(buffer), c.text);
    }
}

// The bytes may lie at the start of the output, which holds exactly the wide result: each length must come out as it
// does from a separate buffer, and nothing may be written past the end.
TEST_F(CodePages, StringsWidenInPlaceInAnExactBuffer) {
    // The fixed seed gives the same letters on every run.
    std::mt19937 random(3);
    // Kind 0 names the page by number and yields internal codes, kind 1 names it by text and
    // yields Unicode.
    const auto widen = [](int kind, const char* bytes, WCHAR* text) {
        return kind == 0 ? ChrConvFromPredefBit8String(bytes, CHR_PAGE_WINDOWS_ANSI, text)
                         : ChrConv8_2_UnicodeString(bytes, "Windows ANSI", text);
    };
    for (int kind = 0; kind < 2; ++kind) {
        for (const size_t length : {0, 1, 2, 3, 7, 8, 63, 200}) {
            std::string bytes(length, 0);
            for (char& byte : bytes) byte = static_cast<char>('a' + random() % 26);
            std::vector<WCHAR> apart(length + 1, u'!');
            const tagTAVERR expected = widen(kind, bytes.c_str(), apart.data());
            ASSERT_EQ(expected, TAV_OK);

            // The allocation has exactly the needed size, so that a memory checker can report a
            // write past the end, which the comparison below cannot see.
            const auto inPlace = std::make_unique<WCHAR[]>(length + 1);
            // Widening from front to back would fail here: the first unit covers bytes 0 and 1, so
            // writing it destroys the second letter before it is read.
            std::memcpy(inPlace.get(), bytes.c_str(), length + 1);
            EXPECT_EQ(widen(kind, reinterpret_cast<const char*>(inPlace.get()), inPlace.get()), expected);
            EXPECT_EQ(std::u16string(inPlace.get(), length + 1), std::u16string(apart.begin(), apart.end()))
                << kind << ", " << length;
        }
    }
}

TEST_F(CodePages, SubstituteTheNearestCharacter) {
    const struct {
        WCHAR unicode;
        int page;
        BYTE byte;
        tagTAVERR result;
    } cases[] = {
        {u'ő', CHR_PAGE_WINDOWS_ANSI, 0xF3, TAV_ERR_CHR_SUBSTITUTED},
        {u'ł', CHR_PAGE_WINDOWS_ANSI, 'l', TAV_ERR_CHR_SUBSTITUTED},
        {u'Α', CHR_PAGE_WINDOWS_ANSI, '^', TAV_ERR_CHR_SUBSTITUTED},
        {u'ﬁ', CHR_PAGE_WINDOWS_ANSI, '^', TAV_ERR_CHR_SUBSTITUTED},
        {u'’', CHR_PAGE_GREEK_ELOT, '\'', TAV_ERR_CHR_SUBSTITUTED},
        {u'Α', CHR_PAGE_437, 'A', TAV_OK},
        {u'Ж', CHR_PAGE_BIT7_FOR_RTF, 'Z', TAV_OK},
        {u'一', CHR_PAGE_437, 0, TAV_ERR_CHR_UNKNOWN},
        {u'A', -1, 0, TAV_ERR_CHR_ARGUMENT},
    };
    for (const auto& c : cases) {
        BYTE byte = 0;
        EXPECT_EQ(ChrConvUnicode_2_8P(c.unicode, c.page, &byte), c.result) << int{c.unicode};
        EXPECT_EQ(byte, c.byte) << int{c.unicode};
    }

    int page = 0, charset = 0;
    BYTE byte = 0;
    // Here the call chooses the page itself and reports it together with the Windows charset. Ж is
    // found exactly, in charset 204; ŵ is in no page it can choose and falls back to a plain w.
    EXPECT_EQ(ChrConvUnicode_2_8O(u'Ж', &page, &charset, &byte), TAV_OK);
    EXPECT_EQ(std::tuple(page, charset, byte), std::tuple(9, 204, 0xC6));
    EXPECT_EQ(ChrConvUnicode_2_8O(u'ŵ', &page, &charset, &byte), TAV_ERR_CHR_SUBSTITUTED);
    EXPECT_EQ(std::tuple(page, charset, byte), std::tuple(2, 0, 'w'));
}

TEST_F(CodePages, BytesConvertBackToTheLowestIndexAndZeroToNothing) {
    WCHAR value = 0;
    // Several characters can share a byte. For 0x60 the low quotation mark wins over the grave
    // accent.
    EXPECT_EQ(ChrConv8P_2_Unicode(0x60, CHR_PAGE_437, &value), TAV_OK);
    EXPECT_EQ(value, u'‚');
    EXPECT_EQ(ChrConv8O_2_Unicode(0xF5, CHR_FONT_EAST_EUROPE, &value), TAV_OK);
    EXPECT_EQ(value, u'ő');
    EXPECT_EQ(ChrConv8_2_Unicode(0x8E, "Windows ANSI", &value), TAV_OK);  // Only the system knows this byte.
    EXPECT_EQ(value, u'Ž');
    EXPECT_EQ(ChrConvFromPredefBit8(0, CHR_PAGE_437, &value), TAV_ERR_CHR_SUBSTITUTED);
    // Zero is reported differently by the 16-bit sets: as unknown, where the 8-bit conversions
    // call it substituted.
    EXPECT_EQ(ChrConvFromPredef16(0, CHR_SET_WORDPERFECT, &value), TAV_ERR_CHR_UNKNOWN);
    EXPECT_EQ(ChrConv8_2_Unicode(0, "Windows ANSI", &value), TAV_ERR_CHR_SUBSTITUTED);
    EXPECT_EQ(ChrConvBit8Unicode(0, &value), TAV_ERR_CHR_SUBSTITUTED);
    // "Unicode" is among the enumerated names, yet a conversion from single bytes refuses it.
    EXPECT_EQ(ChrConv8_2_Unicode('a', "Unicode", &value), TAV_ERR_CHR_ARGUMENT);
}

TEST_F(CodePages, StringsReportTheFirstFailureAndAreTerminated) {
    // The filling of exclamation marks shows whether a terminator is written: without one, they
    // would follow the result.
    char bytes[8] = "!!!!!!!";
    EXPECT_EQ(ChrConvUnicode_2_8String(u"a一b", "Windows ANSI", bytes), TAV_ERR_CHR_SUBSTITUTED);
    EXPECT_STREQ(bytes, "a");
    // The substitute itself is kept, as ó (0xF3), but the b after it is no longer converted.
    EXPECT_EQ(ChrConvToPredefBit8String(Codes(u"aőb").c_str(), CHR_PAGE_WINDOWS_ANSI, bytes), TAV_ERR_CHR_SUBSTITUTED);
    EXPECT_STREQ(bytes, "a\xF3");
    WCHAR text[8] = u"!!!!!!!";
    EXPECT_EQ(ChrConv8_2_UnicodeString("a\x81z", "Roman 8", text), TAV_ERR_CHR_SUBSTITUTED);
    EXPECT_EQ(std::u16string(text), u"a");
    // The wide conversions carry on after a failure: the unknown code becomes '^', the b still
    // follows, and the result reports the failure although the last character succeeded.
    EXPECT_EQ(ChrConv2UnicodeString(u"\x2061\x1234\x2062", text), TAV_ERR_CHR_UNKNOWN);
    EXPECT_EQ(std::u16string(text), u"a^b");
    EXPECT_EQ(ChrConvFromPredef16String(u"a\x7777z", CHR_SET_WORDPERFECT, text), TAV_ERR_CHR_UNKNOWN);
    EXPECT_EQ(Text(text), u"a^z");
}

TEST_F(CodePages, SixteenBitSetsLackOnlyTheKnownCharacters) {
    std::array<int, CHR_SET16_COUNT> lacking{};
    for (int set = 0; set < CHR_SET16_COUNT; ++set) {
        for (int index = 0; index < CHR_COUNT; ++index) {
            WCHAR code16 = 0, back = 0;
            const bool present = ChrConv2Predef16(ChrConvFromIndex(index), set, &code16) == TAV_OK;
            lacking[set] += !present;
            ChrConvFromPredef16(code16, set, &back);
            // A character that the set has must survive the way there and back. CHR_SET_HYPER is
            // exempt from the way back and only has its missing characters counted.
            EXPECT_TRUE(!present || set == CHR_SET_HYPER || back == ChrConvFromIndex(index)) << index;
        }
    }
    // The numbers follow the order of the sets: the first lacks nothing, the last 92 characters.
    // The comparison compiles only while there are four sets.
    EXPECT_EQ(lacking, (std::array{0, 20, 10, 92}));
}

TEST_F(CodePages, AreFoundByNameAndEnumeratedByKind) {
    EXPECT_EQ(EnumeratedPages(),
              (std::vector<std::string>{"Windows ANSI", "Windows Greek", "Windows Eastern", "Windows Turkish",
                                        "Windows Baltic", "Windows Cyrillic", "Code Page 437", "Greek-ELOT",
                                        "Greek-MEMOTEK", "Macintosh", "Mac INSO Latin 2", "Mac Central EU",
                                        "Mac Primus CEu", "Unicode", "WordPerfect", "Roman 8"}));
    std::string description(20, '!');
    int kind = 0;
    EXPECT_EQ(ChrGetCodePageInfo("code page 437   ", 4, description.data(), &kind), TAV_OK);
    // With a size of 4 the call writes "DOS" and its zero; the other 16 bytes must stay untouched.
    EXPECT_EQ(description, std::string("DOS") + '\0' + std::string(16, '!'));
    EXPECT_EQ(kind, CHR_KIND_DOS);
    // Case and trailing spaces do not matter in a name, but the space inside it does.
    EXPECT_EQ(ChrGetCodePageInfo("CodePage 437", 4, description.data(), &kind), TAV_ERR_CHR_ARGUMENT);
}

using SetFiles = CharacterModel;

constexpr const char* kSetFile = "pages.SET";

void Install(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the file is complete before
    // ChrInit looks for it. Binary mode keeps the line endings as the test gives them.
    std::ofstream(HomePath(kSetFile), std::ios::binary) << text;
    ChrQuit();
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_EQ(ChrInit(), TAV_OK);
}

TEST_F(SetFiles, AddTheirSoundBlocksAndAreReadOnEveryUse) {
    if (!EnterTempHome()) return;
    // A header gives a number and a name, and may add a system code page. The block "Faulty" falls
    // to its byte 300, the header with a tab after SET is none, and the remark and the line
    // starting with x are passed over.
    const std::string file =
        "A remark.\n"
        "set 3:My Greek page   Code Page 1253\n"
        " 128:U3a9 is omega\n\t164 : S1 164\n 65:-\n 66:[A ]\n 225:-\nx 67:-\n\n"
        "set 1: Faulty\n 300:-\n 1:-\n"
        "SET\t1: Not a header\n"
        "SET 1 : Second          Special CodePage\n 200:[e']\n"
        "set 2:Short";
    for (const char* lineEnd : {"\n", "\r\n"}) {
        Install(std::regex_replace(file, std::regex("\n"), lineEnd));
        const std::vector<std::string> pages = EnumeratedPages();
        // The 16 built-in pages and three sound blocks: "My Greek page", "Second" and "Short".
        ASSERT_EQ(pages.size(), 19u);
        EXPECT_EQ(pages[6], "My Greek page   ");
        EXPECT_EQ(pages[16], "Second          ");
        EXPECT_EQ(std::ranges::count(pages, "Short           "), 1);  // a name that the line cuts short fills its field

        char bytes[8];
        // Ω and ñ take the bytes 128 and 164 that the file gives them. A moves to 66, which is
        // 'B', since 65 is emptied. C keeps 67, because the line "x 67:-" is no entry.
        EXPECT_EQ(ChrConvUnicode_2_8String(u"ΩñAC", "my greek page", bytes), TAV_OK);
        // The literal is split because B and C are hexadecimal digits and would otherwise extend
        // the escape \xA4.
        EXPECT_STREQ(bytes,
                     "\x80\xA4"
                     "BC");
        WCHAR unicode = 0;
        // The file empties byte 225, but the header names code page 1253, where that byte is α.
        EXPECT_EQ(ChrConv8_2_Unicode(225, "My Greek page", &unicode), TAV_OK);
        EXPECT_EQ(unicode, u'α');
        EXPECT_EQ(ChrConv8_2_Unicode(200, "Second", &unicode), TAV_OK);
        EXPECT_EQ(unicode, u'é');

        // The running model still lists the page, so using it fails on the missing file. Only
        // after a restart is the name itself unknown, which gives the other error below.
        RemoveFromHome(kSetFile);
        EXPECT_EQ(ChrSetExport("Second"), TAV_ERR_CHR_SET_FILE);
        char name[CHR_PAGE_TEXT_SIZE];
        ChrGetInfo(sizeof name, name, 0, nullptr, nullptr);
        EXPECT_STREQ(name, "Windows ANSI");
        ChrQuit();
        ChrInit();
        EXPECT_EQ(ChrConv8_2_Unicode(200, "Second", &unicode), TAV_ERR_CHR_ARGUMENT);
    }
}

TEST_F(SetFiles, BeginWithTheMarkThatNotepadWrites) {
    if (!EnterTempHome()) return;
    // The mark stands directly before the first header. If it were taken as part of the line, the
    // header would not be recognized and the page would be missing.
    Install("\xEF\xBB\xBFset 3:Marked\r\n 128:U20AC\r\n");
    WCHAR unicode = 0;
    EXPECT_EQ(ChrConv8_2_Unicode(128, "Marked", &unicode), TAV_OK);
    EXPECT_EQ(unicode, u'€');
}

TEST_F(SetFiles, ReadALongLineByItsStartAndNeverItsRestAsALine) {
    if (!EnterTempHome()) return;
    // Read in pieces of 127 characters, the first long line would leave a rest that looks like a
    // header, and the spaces of the second would lead up to "66:-" as if it were an entry of its
    // own.
    Install("set 3:Long lines\n" + std::string(127, '-') + "set 3:Rest of a line\n 65:[B ]" + std::string(200, ' ') +
            "66:-\n");
    EXPECT_EQ(ChrSetExport("Rest of a line"), TAV_ERR_CHR_ARGUMENT);
    char bytes[4];
    ASSERT_EQ(ChrConvUnicode_2_8String(u"B", "Long lines", bytes), TAV_OK);
    EXPECT_STREQ(bytes, "A");
}

TEST_F(SetFiles, DropABlockWithAFaultyLine) {
    if (!EnterTempHome()) return;
    // Some numbers are wrong only if they are not cut down: 4294967361 is 2^32 + 65 and would wrap
    // to 65 in 32 bits, and U10041 would shrink to U41 in 16. Others lack a part, have something
    // left over, or name a character that the model does not have, such as U4E00.
    for (const std::string line : {" 4294967361:-", " 65 U41", " 65:", " 65:U41x", " 65:U10041", " 65:U4E00",
                                   " 65:SC 65", " 65:S3 129", " 65:S1 0", " 65:S1 321", " 65:[A ", " 65:[Q:]"}) {
        // The second block shows that a fault costs only the block it stands in. A header without
        // entries is enough for a page.
        Install("set 3:Faulty\n" + line + "\nset 3:Sound\n");
        EXPECT_EQ(ChrSetExport("Faulty"), TAV_ERR_CHR_ARGUMENT) << line;
        EXPECT_EQ(ChrSetExport("Sound"), TAV_OK) << line;
    }
}

}  // namespace
}  // namespace tav::test

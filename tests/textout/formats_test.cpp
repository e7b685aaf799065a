/*
 * Checks how text converters are found in the home folder, listed, remembered in CONVLIST.TXT and
 * refused, and how output parameters are stored. The format tests enter a temporary home, change
 * its modules or its list, and then call TxtReset, which makes the library look again. Loops of
 * two passes set a list just scanned beside one read back. Failures are told apart by return code
 * and, where no list can be kept, by the last error text.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "API/last_error.h"
#include "textout/text_pages.h"

namespace tav::test {
namespace {

using testing::ElementsAre;

std::vector<std::string> ListedFormats() {
    std::vector<std::string> names;
    char name[80];
    tagTAVERR result = TxtGetfirstTextformat(name, sizeof name);
    // With no formats the first call already returns the closing code, so the result is an empty
    // vector.
    for (; result == TAV_OK; result = TxtGetnextTextformat(name, sizeof name)) names.push_back(name);
    EXPECT_EQ(result, TAV_ERR_TXT_NO_MORE_FORMATS);
    return names;
}

TEST(TextFormats, ShippedOnesAreListedAlikeWhenScannedAndWhenReadBack) {
    if (!EnterTempHome()) return;
    const TextOutput output;
    for (int start = 0; start < 2; ++start) {
        EXPECT_THAT(ListedFormats(),
                    ElementsAre("ASCII Standard for Windows", "ASCII Standard for DOS", "Rich Text Format for Windows",
                                "HTML 4.0", "RTF Word 97", "Text - Standard", "Unicode - Standard"));
        // The name matches whatever its case. The filter is off only until TxtReset, so the second
        // pass must list the format again.
        EXPECT_TRUE(DisableFilter("html 4.0"));
        EXPECT_EQ(TxtSetTextformat("HTML 4.0"), TAV_ERR_TXT_ARGUMENT);
        EXPECT_EQ(TxtReset(), TAV_OK);
    }
}

TEST(TextFormats, AnAddedEntryKeepsItsRoute) {
    if (!EnterTempHome()) return;
    InstallDouble("CONVERTER.DLN", "z4z77t.dln");
    TextOutput output;
    output.SetModel(kPageStart + "<EOP>");
    for (int start = 0; start < 2; ++start) {
        OUTPUTCONVERTERINFO info{};
        ASSERT_EQ(TxtGetTextformatinfo("Captured", &info), TAV_OK);
        EXPECT_STREQ(info.extension, "DOC");
        // Under this module name the double is handed the model file itself, so its document
        // equals the model byte for byte. Under a W4W name it receives the intermediate document.
        EXPECT_EQ(output.Document("Captured"), ReadFileText(output.model));
        EXPECT_FALSE(DisableFilter("Captured"));
        EXPECT_EQ(TxtReset(), TAV_OK);
    }
}

TEST(TextFormats, ListIsCheckedAndNeverHalfWritten) {
    if (!EnterTempHome()) return;
    const TextOutput output;
    const std::string list = HomePath("CONVLIST.TXT");

    // A module takes one line for its name, one for its number of entries, and a tab-separated
    // line per entry. The path and libc.so are passed over with their entries, and reading goes on
    // to the third.
    WriteFileText(list,
                  "W4W/../x.DLN\r\n1\r\nPath\t1\t\r\nlibc.so\r\n1\r\nName\t1\t\r\nW4W5.DLN\r\n1\r\nFine\t1\tx\r\n");
    EXPECT_EQ(TxtReset(), TAV_OK);
    EXPECT_THAT(ListedFormats(), ElementsAre("Fine"));

    // The count promises two entries but one follows, so the list is refused as a whole.
    WriteFileText(list, "W4W5.DLN\n2\nFine\t1\tx\n");
    EXPECT_EQ(TxtReset(), TAV_ERR_FILE_READ);

    RemoveFromHome("CONVLIST.TXT");
    WriteFileText(HomePath("Z4Z99T.DLN"), "no module");
    EXPECT_EQ(TxtReset(), TAV_ERR_TXT_CONVERTER_LOAD);
    EXPECT_FALSE(std::filesystem::exists(list));

    for (const char* module : {"Z4Z99T.DLN", "Z4Z11T.DLN", "W4W01T.DLN", "W4W19T.DLN"}) RemoveFromHome(module);
    EXPECT_EQ(TxtReset(), TAV_ERR_TXT_NO_MORE_FORMATS);
    const TXTCONVERT job{"model", "document", 0};
    EXPECT_EQ(TxtConvert(&job), TAV_ERR_TXT_ARGUMENT);
}

/// Leaves the process unable to write the home folder. Root, whom file modes do not stop, becomes nobody, who may read
/// the home and write the temporary folder alone.
bool LoseWriteAccessToTheHome() {
    namespace fs = std::filesystem;
    fs::permissions(HomePath(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    if (geteuid() != 0) return true;
    constexpr uid_t kNobody = 65534;
    const fs::path temporary = std::getenv("TEMP");
    fs::permissions(temporary.parent_path(), fs::perms::others_exec, fs::perm_options::add);
    // The order matters: root is needed to give the folder away, and once the user has changed,
    // the process may no longer change its group. The switch cannot be undone in this process.
    return chown(temporary.c_str(), kNobody, kNobody) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

TEST(TextFormats, AListThatCanBeKeptNowhereSaysWhereItWasToBeKept) {
    if (!EnterTempHome()) return;
    ASSERT_TRUE(LoseWriteAccessToTheHome());
    const StartedLibrary library;
    // Nothing can be created below /dev/null, which is a device and not a folder, and an empty
    // value counts as unset.
    for (const char* data : {"/dev/null/data", ""}) {
        setenv("XDG_DATA_HOME", data, 1);
        unsetenv("HOME");
        EXPECT_EQ(TxtReset(), TAV_ERR_FILE_NOT_FOUND);
        const std::string why = "the list of converters cannot be kept in " + HomePath() + " nor in " +
                                (*data ? "/dev/null/data/tav/, which cannot be made"
                                       : "a data folder of the user, since neither XDG_DATA_HOME nor HOME is set");
        char name[80];
        EXPECT_EQ(TxtGetfirstTextformat(name, sizeof name), TAV_ERR_TXT_NO_MORE_FORMATS);
        // The reason given by the failed reset has to outlast later calls that fail with codes of
        // their own.
        EXPECT_EQ(LastErrorText(), why);
        EXPECT_EQ(TxtSetTextformat("HTML 4.0"), TAV_ERR_TXT_ARGUMENT);
        EXPECT_EQ(LastErrorText(), why);
    }
}

TEST(OutputParameters, AreCopiedAndCanBeSetAgainAsTheyCame) {
    const TextOutput output;
    OUTDOCUMENT document;
    OUTCHARACTER character;
    ASSERT_EQ(TxtSetoutputLevel(static_cast<OUTPUTLEVEL>(7)), TAV_OK);
    ASSERT_EQ(TxtGetoutputParameters(&document, nullptr, &character, nullptr), TAV_OK);
    EXPECT_EQ(document.RetainGraphics, OUT_GRAPHICS_NONE);
    EXPECT_EQ(document.nLanguage, 14);

    const std::string longName(100, 'x');
    // These pointers may lead into the library's own storage. Swapped, they show whether a name is
    // overwritten before it is read: copied in place one by one, both would end as Arial.
    std::swap(character.FontNames[0], character.FontNames[1]);
    character.FontNames[2] = longName.c_str();
    character.FontNames[3] = nullptr;
    ASSERT_EQ(TxtSetoutputParameters(nullptr, nullptr, &character, nullptr), TAV_OK);
    ASSERT_EQ(TxtGetoutputParameters(nullptr, nullptr, &character, nullptr), TAV_OK);
    // A name is cut to 63 characters, a null pointer comes back as an empty name, and the
    // untouched fifth keeps its value.
    EXPECT_THAT(std::vector<std::string>(character.FontNames, character.FontNames + OUT_FONT_COUNT),
                ElementsAre("Arial", "Times New Roman", longName.substr(0, 63), "", "Times New Roman"));
}

TEST(OutputParameters, AFormatWithoutMarksKeepsOnlyTheColours) {
    if (!EnterTempHome()) return;
    InstallDouble("CONVERTER.DLN", "Z4Z11T.DLN");  // its entry "HTML 3" has the id of a format without marks
    const TextOutput output;
    ASSERT_EQ(TxtSetTextformat("HTML 3"), TAV_OK);
    const OUTMARK given{1, 2, 3, 4, {u"?", u"!"}};
    ASSERT_EQ(TxtSetoutputParameters(nullptr, nullptr, nullptr, &given), TAV_OK);
    OUTMARK kept;
    ASSERT_EQ(TxtGetoutputParameters(nullptr, nullptr, nullptr, &kept), TAV_OK);
    EXPECT_EQ(kept.Col_SuspWord, 4);
    EXPECT_THAT(kept.Texts, testing::Each(nullptr));
}

}  // namespace
}  // namespace tav::test

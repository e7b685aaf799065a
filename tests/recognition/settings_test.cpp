// The recognition settings as text.
#include <gtest/gtest.h>
#include <tav/charset.h>
#include <tav/recognition.h>
#include <tav/recognition_settings.h>
#include <tav/settings.h>

#include "support/scripted_engines.h"
#include "support/started_library.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

std::string SettingsText() {
    char* buffer = nullptr;
    EXPECT_EQ(OcrGetSettings(&buffer), TAV_OK);
    // The text is copied before the library's buffer is freed, since the pointer may not be used
    // after that.
    const std::string text = buffer;
    OcrFreeSettingsBuffer(buffer);
    return text;
}

TEST(RecognitionSettings, ChangedItemsAreWrittenAndSurviveAFile) {
    if (!EnterTempHome()) return;
    InstallEngines(AllEngineFiles());
    // Each string is both the setting given to the library and the exact line expected back, so
    // spacing and quotes count: a quote inside a quoted value is doubled. "Text Size A" and "Text
    // Size a" are separate settings, so names have to be matched with their case.
    const std::string items[] = {"Enabled Characters = Letters Only",
                                 "Numbers Plus = \"+ - \"",
                                 "Tradeoff = Fast",
                                 "Code Page = \"Windows Greek\"",
                                 "Rejection Symbol = \"\x82 \"",
                                 "Decomp Method = 3",
                                 "NongriddedParse = No",
                                 "Force Single Column = Yes",
                                 "ZANSpecParams=\"a;\"\"b\"",
                                 "Faxed Original = Yes",
                                 "Text Size A = 41",
                                 "Text Size a = 27",
                                 "Default OCR Type = 9 Pin Dot Matrix",
                                 "Engine Selection = 4",
                                 "Time Out = -1",
                                 "MPRec = No",
                                 "Kabardian = Yes",
                                 "Serbian (Cyrillic) = Yes",
                                 "mBAR = Yes",
                                 "mASN = No",
                                 "Icr Box width = 33",
                                 "Icr Database = Euro",
                                 "Noise Reduction = Yes",
                                 "Line Context = Hard Context",
                                 "Zone Slope = -12",
                                 "EAN/UPC with 2 & 5 digit supplement = Yes",
                                 "CODE 39 = No",
                                 "Omr Frame = No",
                                 "AsnLanguage = Korean",
                                 "Output Level = Part Format",
                                 "Paper Size = Legal",
                                 "Page Margins = 1,2,3,4",
                                 "Font2 = \"Liberation Mono\"",
                                 "Retain Under = No",
                                 "Correction = No",
                                 "Suspection Level = 5"};
    const std::string path = HomePath("changed.ini");
    std::string changed;
    {
        const StartedLibrary library;
        const std::string defaults = SettingsText();
        for (const std::string& item : items) {
            // The line breaks on both sides make this a match of a whole line, so "Time Out = -1"
            // is not found in a longer number. An item already among the defaults would prove
            // nothing, hence the check before the change.
            EXPECT_EQ(defaults.find("\n" + item + "\r\n"), std::string::npos) << item;
            EXPECT_EQ(OcrChangeSetting(item.c_str()), TAV_OK) << item;
        }
        changed = SettingsText();
        // The search waits until all items are set, so an item that undoes an earlier one is
        // noticed.
        for (const std::string& item : items) EXPECT_NE(changed.find("\n" + item + "\r\n"), std::string::npos) << item;

        int32_t languages[LANG_COUNT] = {};
        OcrGetLanguages(languages);
        EXPECT_TRUE(languages[65] && !languages[64]);
        WCHAR rejected = 0;
        ChrGetRejected(&rejected);
        // The symbol was given as the byte 0x82 and a space, 0x20. They come back as one character
        // with the first byte low: 0x2082.
        EXPECT_EQ(rejected, 0x2082);
        // The file has to be written before the defaults return, or it would hold none of the
        // changes.
        ASSERT_EQ(TavSaveSettings(path.c_str()), TAV_OK);

        TavSetDefaults();
        // The variable starts with the value that is not expected, so a call that leaves it
        // untouched fails the check.
        RMTRADEOFF tradeOff = TRADEOFF_FAST;
        OcrGetMethod(&tradeOff);
        EXPECT_EQ(tradeOff, TRADEOFF_ACCURATE);
    }
    // A second start of the library gives the file a fresh state to act on. Comparing the whole
    // text also catches settings that are not in the list.
    const StartedLibrary library;
    EXPECT_EQ(TavLoadSettings(path.c_str()), TAV_OK);
    EXPECT_EQ(SettingsText(), changed);
}

TEST(RecognitionSettings, BadItemsChangeNothing) {
    const StartedLibrary library;
    const std::string before = SettingsText();
    // The first two items are accepted and still have no effect. An unknown value such as "Quick"
    // gives the same result as an unknown name, while the dictionary and the unclosed quote have
    // results of their own.
    const std::pair<const char*, tagTAVERR> cases[] = {{"; remark", TAV_OK},
                                                       {"mPLUS = Yes", TAV_OK},
                                                       {"Colour = Red", TAV_ERR_SETTING_NAME},
                                                       {"Kumbo = 1270", TAV_ERR_SETTING_NAME},
                                                       {"Tradeoff = Quick", TAV_ERR_SETTING_NAME},
                                                       {"Omr Fill = Yes,No", TAV_ERR_SETTING_NAME},
                                                       {"Spelling Language = Elvish", TAV_ERR_GENERAL},
                                                       {"User Dictionary = \"*4096\"", TAV_ERR_SETTING_VALUE},
                                                       {"Code Page = \"open", TAV_ERR_MEMORY}};
    for (const auto& [item, result] : cases) EXPECT_EQ(OcrChangeSetting(item), result) << item;
    // One comparison at the end covers all cases, the accepted ones included.
    EXPECT_EQ(SettingsText(), before);
}

TEST(RecognitionSettings, CallsByModuleCheckTheirArguments) {
    const StartedLibrary library;
    const std::string overlong(2000, 'x');
    char text[4] = "";
    EXPECT_EQ(OcrSetEngineSpecParams(RM_NONE, "a", 1), TAV_ERR_ARGUMENT);
    // A text of 2000 characters is accepted when it is set. The limits tested next are those of
    // the buffer that reads it back.
    EXPECT_EQ(OcrSetEngineSpecParams(RM_OMR, overlong.c_str(), 2000), TAV_OK);
    EXPECT_EQ(OcrGetEngineSpecParams(RM_OMR, text, 0), TAV_ERR_ARGUMENT);
    // The buffer of four bytes gets three letters and the closing zero. A text that is too long is
    // cut and still counts as success, so a caller can't tell from the result that something is
    // missing.
    EXPECT_EQ(OcrGetEngineSpecParams(RM_OMR, text, sizeof text), TAV_OK);
    EXPECT_STREQ(text, "xxx");
    // The parameters of this module are held in memory but do not appear among the settings as
    // text, so a saved file would not carry them.
    EXPECT_EQ(SettingsText().find("OmrSpecParams"), std::string::npos);
    // A null text of length 0 takes the long parameters away again.
    OcrSetEngineSpecParams(RM_OMR, nullptr, 0);

    const char* name = nullptr;
    // The count is one past the last type, so it is the smallest number to be refused.
    EXPECT_EQ(OcrBarGetTypeName(BAR_TYPE_COUNT, &name), TAV_ERR_ARGUMENT);
    EXPECT_EQ(OcrBarGetTypeName(BAR_CODE93, &name), TAV_OK);
    EXPECT_STREQ(name, "Code 93");

    // Both arrays need an element for each module up to TAV_MODULE_BARCODE_2D. The present choice
    // is saved in the first and written back at the end, and the second asks to keep nothing.
    BOOL kept[TAV_MODULE_BARCODE_2D + 1] = {}, none[TAV_MODULE_BARCODE_2D + 1] = {};
    OcrGetModmanKeepDll(kept, 0);
    OcrSetModmanKeepDll(none, 0);
    // Both variables start with the opposite of what is expected. With the list cleared, the core
    // engine still counts as resident and Kumbo does not.
    BOOL core = 0, kumbo = 1;
    OcrGetRMResident(RM_CORE, &core);
    OcrGetRMResident(RM_KUMBO, &kumbo);
    EXPECT_TRUE(core && !kumbo);
    OcrSetModmanKeepDll(kept, 0);
}

}  // namespace
}  // namespace tav::test

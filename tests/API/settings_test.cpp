/*
 * Changes, saves and reloads the settings, and checks both the resulting values and the error text
 * for bad input. Tests write a settings file through the fixture's Load, then read the values back
 * as the text that the library exports. Scanner contrast often serves as the probe: its value
 * shows which lines of a file took effect. Settings persist between loads within a test, so the
 * rows of a table may depend on the rows before them.
 */
#include <gtest/gtest.h>
#include <tav/image_settings.h>
#include <tav/recognition_settings.h>
#include <tav/settings.h>

#include "API/last_error.h"
#include "support/full_medium.h"
#include "support/started_library.h"
#include "support/temp_folder.h"

namespace tav::test {
namespace {

// The text is the library's buffer, so it is copied before it is given back; the same release call
// serves the image file and the scanner settings.
std::string SettingsText(tagTAVERR (*getAll)(char**)) {
    char* text = nullptr;
    EXPECT_EQ(getAll(&text), TAV_OK);
    const std::string copy = text;
    ImfFreeSettingsBuffer(text);
    return copy;
}

// The line end is part of the search, so "Contrast = 1" does not match "Contrast = 10".
bool ScannerHas(const std::string& line) {
    return SettingsText(ScanGetAllSettings).find(line + "\r\n") != std::string::npos;
}

class Settings : public testing::Test {
protected:
    // The destructor's body runs before the members are destroyed, so the defaults are restored
    // while the library is still started.
    ~Settings() override { TavSetDefaults(); }

    // Each load overwrites the same load.set, which is why the expected error texts can name one
    // path throughout.
    tagTAVERR Load(std::string_view content) { return TavLoadSettings(folder.Write("load.set", content).c_str()); }

    StartedLibrary library;
    TempFolder folder;
};

TEST_F(Settings, ScannerItemsAreReadLeniently) {
    EXPECT_EQ(SettingsText(ScanGetAllSettings),
              "Brightness = 50\r\nContrast = 50\r\nScanning Area = 0,0,9921,14031\r\nPaper Size = -1,-1\r\n"
              "Resolution = 300\r\nBitsPerSample = 1\r\nDrop Out Color = 1\r\nDuplex = 1\r\n"
              "Scanner Error Language = English\r\nPaper Source = 1\r\n");
    // Names match without regard to case or spaces, so PAPERSIZE finds Paper Size. A second number
    // left out becomes 0 (7 gives 7,0), a trailing comma is dropped, and a word where a number
    // belongs reads as 0.
    const std::pair<const char*, const char*> cases[] = {
        {"brightness = auto", "Brightness = Auto"},
        {"PAPERSIZE = 7", "Paper Size = 7,0"},
        {"Scanning Area = 1, -2, 3, 4,", "Scanning Area = 1,-2,3,4"},
        {"Duplex = yes", "Duplex = 0"},
        {"Scanner Error Language = English", "Scanner Error Language = ENGLISH"},
    };
    for (const auto& [item, line] : cases) {
        EXPECT_EQ(ScanChangeSetting(item), TAV_OK);
        EXPECT_TRUE(ScannerHas(line)) << item;
    }
    EXPECT_EQ(ScanChangeSetting("Image FilePage = 1"), TAV_ERR_SETTING_NAME);
    // A quote that is never closed is answered with TAV_ERR_MEMORY, not with a value error.
    EXPECT_EQ(ScanChangeSetting("Duplex = \"1"), TAV_ERR_MEMORY);
}

TEST_F(Settings, AFileRestoresWhatWasSaved) {
    // Holds the characters that a settings line could misread: a space, a semicolon and quotes.
    // Saving puts the name in quotes and doubles those inside, so "c" becomes ""c"".
    TavSetImgFileName("/my scans/a;b \"c\".tif");
    TavSetImgFilePage(3);
    TavSetImgThreshold(99);
    ScanChangeSetting("Resolution = 600");
    const std::string imageFile = SettingsText(ImfGetAllSettings);
    EXPECT_EQ(imageFile,
              "Image Filename = \"/my scans/a;b \"\"c\"\".tif\"\r\nImage FilePage = 3\r\nImage File Format = \r\n");

    const std::string path = folder.Path("saved.set");
    ASSERT_EQ(TavSaveSettings(path.c_str()), TAV_OK);
    const std::string content = ReadFileText(path);
    EXPECT_TRUE(content.starts_with(
        ";\tQuillmar Nembril version 12.0\r\n;\tENGine Settings File\r\n;\tTAVAPI Version = 12.70 - "));
    // The section in the file must be the exported text unchanged, between the [Imf] and [Scan]
    // headers.
    EXPECT_NE(content.find("\r\n;\r\n[Imf]\r\n;\r\n" + imageFile + ";\r\n[Scan]\r\n;\r\n"), std::string::npos);

    // The values must be seen to change first, or the load below would prove nothing.
    TavSetDefaults();
    EXPECT_FALSE(ScannerHas("Resolution = 600"));
    EXPECT_NE(SettingsText(ImfGetAllSettings), imageFile);
    ASSERT_EQ(TavLoadSettings(path.c_str()), TAV_OK);
    EXPECT_EQ(SettingsText(ImfGetAllSettings), imageFile);
    EXPECT_TRUE(ScannerHas("Resolution = 600"));
    // The threshold appears in neither text compared above, so it is read through its own getter.
    int threshold = 0;
    TavGetImgThreshold(&threshold);
    EXPECT_EQ(threshold, 99);
}

TEST_F(Settings, LoadingGoesOnAfterBadLinesStopsAtAnUnknownSectionAndNamesTheFirst) {
    // The rows run in order on the same settings. `line` is the scanner line expected after the
    // load, even a failed one: the PNG row expects Contrast = 6 because the row before it set
    // that. A null `text` leaves the error text unchecked.
    const struct {
        const char* content;
        tagTAVERR result;
        const char* line;
        const char* text;  ///< after the file's name
    } cases[] = {
        {"", TAV_OK, "Contrast = 50", nullptr},
        {"[scan]\nContrast = 1\n", TAV_ERR_SETTING_NAME, "Contrast = 50",
         ", line 1: no section is named [scan]; the sections are [Img], [Imf], [Scan] and [Ocr]"},
        {";\n\n[Scan]\r\n\nContrast = 2", TAV_OK, "Contrast = 2", nullptr},
        // A section of another name ends the reading.
        {"[Scan]\nContrast = 3\n[Other]\nContrast = 7\n[Scan]\nContrast = 8\nBrightnes = 1\n", TAV_ERR_SETTING_NAME,
         "Contrast = 3", ", line 3: no section is named [Other]; the sections are [Img], [Imf], [Scan] and [Ocr]"},
        {"[Img]\nBrightness = 101\n[Imf]\nResolution = 1\n[Scan]\nContrast = 4\n", TAV_ERR_SETTING_NAME, "Contrast = 4",
         ", line 4: [Imf] has no setting named Resolution (and 1 more)"},
        {"[Imf]\nImage Filename = \"*4096,10\"\n[Scan]\nContrast = 5\n", TAV_ERR_SETTING_VALUE, "Contrast = 5",
         ", line 2: [Imf] refuses the value of Image Filename"},
        {"[Ocr]\nLappish = Yes\n[Scan]\nContrast = 6\n[Img]", TAV_OK, "Contrast = 6", nullptr},
        // A known name with a value that it cannot take is not an unknown name.
        {"[Ocr]\nSpelling Language = Elvish\n[Scan]\nContrast = 6\n", TAV_ERR_SETTING_VALUE, "Contrast = 6",
         ", line 2: [Ocr] refuses the value of Spelling Language: the value is not Auto, No or the name of a "
         "language"},
        // What is not a settings file changes nothing.
        {"\x89PNG\r\n\x1a\n[Scan]\nContrast = 8\n", TAV_ERR_SETTING_NAME, "Contrast = 6",
         " is no settings file: line 1 is no section such as [Img]"},
        {";\nContrast = 9\n", TAV_ERR_SETTING_NAME, "Contrast = 6",
         " is no settings file: line 2 is no section such as [Img]"},
        // The UTF-8 mark that Notepad writes first is no character of the file.
        {"\xEF\xBB\xBF[Scan]\r\nContrast = 10\r\n", TAV_OK, "Contrast = 10", nullptr},
        {"\xEF\xBB\xBF;\tsaved\r\n[Scan]\r\nContrast = 11\r\n", TAV_OK, "Contrast = 11", nullptr},
    };
    const std::string path = folder.Path("load.set");
    for (const auto& [content, result, line, text] : cases) {
        EXPECT_EQ(Load(content), result) << content;
        if (text) {
            EXPECT_EQ(LastErrorText(), path + text);
        }
        EXPECT_TRUE(ScannerHas(line)) << content;
    }
    // A refused file name must leave nothing of itself in the settings.
    EXPECT_EQ(SettingsText(ImfGetAllSettings).find("4096"), std::string::npos);
}

TEST_F(Settings, ALineIsReadToItsEndAndOneTooLongIsRefusedByItsNumber) {
    const auto recognitionSettings = [] {
        char* text = nullptr;
        EXPECT_EQ(OcrGetSettings(&text), TAV_OK);
        const std::string copy = text;
        OcrFreeSettingsBuffer(text);
        return copy;
    };
    // The position found in one export is used on another, which works because nothing changes
    // between the two calls.
    const std::string timeOut = recognitionSettings().substr(recognitionSettings().find("Time Out = "));
    // If the time-out were 1 already, the check after the load could not tell whether the
    // comment's tail had been applied.
    ASSERT_FALSE(timeOut.starts_with("Time Out = 1\r\n"));
    // The tail of a long comment is still the comment.
    ASSERT_EQ(Load("[Ocr]\n;" + std::string(600, '-') + " Time Out = 1\r\n[Scan]\nContrast = 6\n"), TAV_OK);
    // The comment line is over 600 characters long and still loads with TAV_OK, so the length
    // limit does not refuse comments.
    EXPECT_EQ(recognitionSettings().find("Time Out = 1\r\n"), std::string::npos);
    EXPECT_TRUE(ScannerHas("Contrast = 6"));

    const std::string path = folder.Path("load.set");
    // "Contrast = 7" has 12 characters: with 499 spaces it makes 511 and is read, with 500 it
    // makes 512 and is refused. The line end does not count.
    const struct {
        std::string line2;
        tagTAVERR result;
        const char* contrast;
    } cases[] = {
        {"Contrast = 7" + std::string(499, ' '), TAV_OK, "Contrast = 7"},
        {"Contrast = 8" + std::string(500, ' '), TAV_ERR_SETTING_VALUE, "Contrast = 9"},
        {"Contrast = 8" + std::string(10'000'000, ' '), TAV_ERR_SETTING_VALUE, "Contrast = 9"},
    };
    for (const auto& [line2, result, contrast] : cases) {
        // Traces the length, as the text of the last row has ten million characters.
        SCOPED_TRACE(line2.size());
        // After a refused line, Contrast = 9 shows that reading goes on at the next line and that
        // no rest of the long one is taken for a setting. After an accepted line nothing follows,
        // so that its own value stays visible.
        const std::string line3 = result == TAV_OK ? "" : "Contrast = 9\r\n";
        ASSERT_EQ(Load("[Scan]\r\n" + line2 + "\r\n" + line3), result);
        if (result != TAV_OK) {
            EXPECT_EQ(LastErrorText(), path + ", line 2: the line is longer than 511 characters");
        }
        EXPECT_TRUE(ScannerHas(contrast));
    }
}

TEST_F(Settings, ABadValueOfAKnownNameIsToldFromAnUnknownName) {
    const struct {
        const char* line;
        tagTAVERR result;
        const char* text;  ///< after the file's name and the line
    } cases[] = {
        {"[Img]\nDeskew = Sideways", TAV_ERR_SETTING_VALUE, "[Img] refuses the value of Deskew"},
        {"[Img]\nSkew = 3", TAV_ERR_SETTING_NAME, "[Img] has no setting named Skew"},
        {"[Imf]\nImage Filename = \"*4096,10\"", TAV_ERR_SETTING_VALUE, "[Imf] refuses the value of Image Filename"},
        {"[Imf]\nImage Name = a.tif", TAV_ERR_SETTING_NAME, "[Imf] has no setting named Image Name"},
        // A scanner setting takes whatever its value reads as; the names of the image file are not its own.
        {"[Scan]\nImage Filename = a.tif", TAV_ERR_SETTING_NAME, "[Scan] has no setting named Image Filename"},
        {"[Scan]\nContrasts = 5", TAV_ERR_SETTING_NAME, "[Scan] has no setting named Contrasts"},
        {"[Ocr]\nSpell Checking = Maybe", TAV_ERR_SETTING_VALUE,
         "[Ocr] refuses the value of Spell Checking: the value is not Yes or No"},
        {"[Ocr]\nTradeoff = Quick", TAV_ERR_SETTING_VALUE,
         "[Ocr] refuses the value of Tradeoff: the value is not a number, Accurate, Balanced or Fast"},
        {"[Ocr]\nOmr Fill = Yes,No", TAV_ERR_SETTING_VALUE,
         "[Ocr] refuses the value of Omr Fill: the value is not Yes or No"},
        // A sign alone, or nothing, is no number.
        {"[Ocr]\nTime Out = -", TAV_ERR_SETTING_VALUE, "[Ocr] refuses the value of Time Out: the value is not a number"},
        {"[Ocr]\nSpell Checking =", TAV_ERR_SETTING_VALUE,
         "[Ocr] refuses the value of Spell Checking: the value is not Yes or No"},
        {"[Ocr]\nSpell Chequing = Yes", TAV_ERR_SETTING_NAME, "[Ocr] has no setting named Spell Chequing"},
    };
    const std::string path = folder.Path("load.set");
    for (const auto& [line, result, text] : cases) {
        EXPECT_EQ(Load(line), result) << line;
        EXPECT_EQ(LastErrorText(), path + ", line 2: " + text);
    }
    // The exported changes keep their answers.
    EXPECT_EQ(OcrChangeSetting("Spell Chequing = Yes"), TAV_ERR_SETTING_NAME);
    // Loading the same item from a file answers TAV_ERR_SETTING_VALUE; the direct call does not
    // tell a bad value from an unknown name.
    EXPECT_EQ(OcrChangeSetting("Tradeoff = Quick"), TAV_ERR_SETTING_NAME);
    // An unknown image setting is TAV_ERR_ARGUMENT here, but TAV_ERR_SETTING_NAME when it comes
    // from a file.
    EXPECT_EQ(ImgChangeSetting("Skew = 3"), TAV_ERR_ARGUMENT);
    EXPECT_EQ(ScanChangeSetting("Image Filename = a.tif"), TAV_ERR_SETTING_NAME);
    EXPECT_EQ(ImfChangeSetting("Contrast = 5"), TAV_ERR_SETTING_NAME);
}

TEST_F(Settings, FileErrorsAreReported) {
    EXPECT_EQ(TavLoadSettings(folder.Path("missing").c_str()), TAV_ERR_FILE_OPEN);
    EXPECT_EQ(TavSaveSettings(folder.Path("missing/file").c_str()), TAV_ERR_FILE_OPEN);
    // On Linux this device opens normally and fails writes with "no space left", so the error
    // comes from writing, not from opening.
    EXPECT_EQ(TavSaveSettings("/dev/full"), TAV_ERR_DISK_FULL);
}

TEST_F(Settings, ASaveOnAFullMediumKeepsTheOldFile) {
    const std::string path = folder.Path("kept.set");
    ASSERT_EQ(TavSaveSettings(path.c_str()), TAV_OK);
    const std::string before = ReadFileText(path);
    // The file must be larger than the 1000 given to FullMedium below, so that the save cannot
    // finish.
    ASSERT_GT(before.size(), 2000u);
    {
        const FullMedium medium(1000);
        EXPECT_EQ(TavSaveSettings(path.c_str()), TAV_ERR_DISK_FULL);
    }
    EXPECT_EQ(LastErrorText(), path);
    // Read after the block has ended the full medium. The old content must be there byte for byte,
    // so a failed save may not have cut or overwritten the file.
    EXPECT_EQ(ReadFileText(path), before);
    // No partly written file may stay beside it either.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"kept.set"});
    EXPECT_EQ(TavLoadSettings(path.c_str()), TAV_OK);
}

}  // namespace
}  // namespace tav::test

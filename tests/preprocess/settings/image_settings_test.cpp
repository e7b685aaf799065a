/*
 * Exercises the image settings both as one text of "name = value" lines and through their single
 * setters, along with the error code and the progress callback. The fixture puts the defaults in
 * place before and after each test, since the settings outlive it. Most checks change something
 * and then read the whole text back, so that an unwanted side effect on another setting shows as
 * well.
 */
#include <gtest/gtest.h>
#include <tav/image_settings.h>
#include <tav/kernel.h>

#include <string>
#include <thread>
#include <vector>

namespace {

class ImageSettings : public testing::Test {
protected:
    ImageSettings() { ImgSetDefault(); }
    ~ImageSettings() override {
        ImgSetDefault();
        ImgFreeSettingsBuffer();
        TavSetImgSource(IMG_SOURCE_FILE);
        TavSetImgFileName("");
    }

    // Returns a copy, which stays valid when the library's buffer is freed or filled again.
    static std::string Text() {
        char* text = nullptr;
        EXPECT_EQ(ImgGetAllSettings(&text), TAV_OK);
        return text;
    }
    // The line end keeps "Slope = 0" from matching a longer value that begins alike. The start is
    // not anchored, so a name that ends another name would match there too.
    static bool Has(const std::string& line) { return Text().find(line + "\r\n") != std::string::npos; }
};

TEST_F(ImageSettings, TextHoldsTheDefaultsAndCarriesEverySetting) {
    EXPECT_EQ(Text(),
              "Image Source = File\r\nConversion = No\r\nBinarization = Auto\r\nBrightness = 50\r\nThreshold = 128\r\n"
              "Resolution Enhancement = Auto\r\nInvert = Auto\r\nDeskew = Auto\r\nSlope = 0\r\nReconst Angle = 35\r\n"
              "Rotate = Auto\r\nPadding = 2\r\nLineOrder = TopDown\r\nStretchMode = Delete\r\nRGB Order = RGB\r\n"
              "Interpolation = Yes\r\nDeskewPadding = Default\r\nDespeckle = Yes\r\n");
    // Each value differs from its default above, so a setting that is lost on the way in or out
    // shows up in the comparison.
    const std::string changed =
        "Image Source = Memory\r\nConversion = Gray\r\nBinarization = Global\r\nBrightness = 0\r\nThreshold = 256\r\n"
        "Resolution Enhancement = No\r\nInvert = Yes\r\nDeskew = 7\r\nSlope = -12\r\nReconst Angle = 9\r\n"
        "Rotate = Left\r\nPadding = 4\r\nLineOrder = BottomUp\r\nStretchMode = And\r\nRGB Order = BGR\r\n"
        "Interpolation = No\r\nDeskewPadding = 255\r\nDespeckle = No\r\n";
    EXPECT_EQ(ImgChangeAllSettings(changed.c_str()), TAV_OK);
    EXPECT_EQ(Text(), changed);
    // Settings belong to a thread: the new one sees the default brightness of 50 while this one
    // has 0.
    std::thread([] { EXPECT_TRUE(Has("Brightness = 50")); }).join();
}

TEST_F(ImageSettings, OddItemsChangeNothing) {
    // Two kinds of odd item: those that are passed over with TAV_OK and those that are refused
    // with an error. Neither may leave a trace in the text.
    const std::pair<const char*, tagTAVERR> items[] = {
        {"", TAV_OK},
        {"Keep Grayscale Images = whatever", TAV_OK},
        {"Conversion = 7", TAV_OK},
        {"Binarization = Gray", TAV_OK},
        {"Rotate = 5", TAV_OK},
        {"Brightness = 101", TAV_ERR_ARGUMENT},
        {"Threshold = -1", TAV_ERR_ARGUMENT},
        {"Padding = 3", TAV_ERR_ARGUMENT},
        {"Invert = Perhaps", TAV_ERR_ARGUMENT},
        {"Slope = 1, 2", TAV_ERR_ARGUMENT},
        {"Colour = 1", TAV_ERR_ARGUMENT},
    };
    const std::string before = Text();
    for (const auto& [item, result] : items) {
        EXPECT_EQ(ImgChangeSetting(item), result) << item;
        EXPECT_EQ(Text(), before) << item;
    }
}

TEST_F(ImageSettings, AWholeTextResetsFirstAndEndsAtAnEmptyLine) {
    // The text below does not mention the slope, so only the reset can bring it back to 0.
    TavSetImgSlope(5);
    // Names match without regard to case or spaces, and a bare line feed ends a line. The empty
    // line ends the text, so the deskew item after it is not read and keeps its default.
    EXPECT_EQ(ImgChangeAllSettings("in vert=YES\n\nDeskew = No\n"), TAV_OK);
    EXPECT_TRUE(Has("Slope = 0") && Has("Invert = Yes") && Has("Deskew = Auto"));
}

TEST_F(ImageSettings, SettersRefuseWhatWouldDoHarmLater) {
    // A refused call applies none of its arguments: the line order was valid, yet it stays as it
    // was.
    EXPECT_EQ(TavSetImgFormat(IMG_LINEORDER_BOTTOMUP, IMG_PADDING{}, IMG_RGBORDER_RGB), TAV_ERR_ARGUMENT);
    EXPECT_TRUE(Has("LineOrder = TopDown"));

    // Nine pixels of 1 bit need 2 bytes a row, not 1. The second width times 24 bits is 8 · 2^32 +
    // 16, which wraps to 16 bits in 32-bit arithmetic and would seem to fit a row of 2 bytes. The
    // third has no vertical resolution. The last has the right row size, 9 · 16 bits being 18
    // bytes, so only its depth is at fault.
    const std::pair<IMG_INFO, tagTAVERR> bitmaps[] = {{{{9, 1}, {300, 300}, 1, 1}, TAV_ERR_ARGUMENT},
                                                      {{{0x55555556, 1}, {300, 300}, 2, 24}, TAV_ERR_ARGUMENT},
                                                      {{{9, 1}, {300, 0}, 2, 1}, TAV_ERR_ARGUMENT},
                                                      {{{9, 1}, {300, 300}, 18, 16}, TAV_ERR_IMG_DEPTH}};
    for (const auto& [info, result] : bitmaps) EXPECT_EQ(TavSetImgMemory(nullptr, &info), result);

    // With its terminator this name fills the buffer of 1024 below exactly.
    const std::string longest(1023, 'a');
    EXPECT_EQ(TavSetImgFileName(longest.c_str()), TAV_OK);
    EXPECT_EQ(TavSetImgFileName((longest + 'b').c_str()), TAV_ERR_ARGUMENT);
    TavSetImgFilePage(3);
    // A null name keeps the stored name but sets the page back from 3 to 0. The page variable
    // starts at -1, so a getter that writes nothing is noticed.
    TavSetImgFileName(nullptr);
    char name[1024];
    int page = -1;
    TavGetImgFileName(name, sizeof name);
    TavGetImgFilePage(&page);
    EXPECT_EQ(name, longest);
    EXPECT_EQ(page, 0);
}

TEST_F(ImageSettings, OnlyTheFileFormOfTheErrorCodeClearsTheLastError) {
    const auto lastError = [] { return TavGetLastError(nullptr, nullptr, 0); };
    // A known error is stored first, to tell a call that leaves it alone from one that clears it.
    TavSetError(TAV_ERR_MEMORY, 0, "");
    EXPECT_EQ(SetImgErrorCode(TAV_ERR_IMG_NO_MORE), 0);
    EXPECT_EQ(SetImgErrorCode(TAV_OK), 1);
    EXPECT_EQ(lastError(), TAV_ERR_MEMORY);

    // Given a file name, the call stores its code even when that is TAV_OK. The result is 1 for
    // TAV_OK and 0 for an error in both forms.
    EXPECT_EQ(SetImgErrorCode(TAV_ERR_IMG_NO_MORE, "page.tif"), 0);
    EXPECT_EQ(lastError(), TAV_ERR_IMG_NO_MORE);
    EXPECT_EQ(SetImgErrorCode(TAV_OK, "page.tif"), 1);
    EXPECT_EQ(lastError(), TAV_OK);
    EXPECT_EQ(GetImgErrorCode(), TAV_OK);
}

TEST_F(ImageSettings, ProgressReportsARepeatedHundredOnce) {
    std::vector<int> reports;
    const auto record = [](tagPROGRESSMONITOR* progress, void* context) {
        static_cast<std::vector<int>*>(context)->push_back(progress->percent);
        return TAV_ERR_CANCELLED;
    };
    ImgSetCallback2(record, &reports);
    EXPECT_EQ(ImgCallback(0, TAV_PROCESS_PREPROCESS), TAV_ERR_CANCELLED);
    // Only a 100 straight after another is dropped; after the 50 it is reported again. That the
    // earlier calls were answered with a cancel does not silence later ones.
    for (const int percent : {100, 100, 50, 100}) ImgCallback(percent, TAV_PROCESS_PREPROCESS);
    ImgSetCallback(nullptr);
    EXPECT_EQ(ImgCallback(7, TAV_PROCESS_PREPROCESS), TAV_OK);
    EXPECT_EQ(reports, (std::vector{0, 100, 50, 100}));
}

}  // namespace

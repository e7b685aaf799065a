// The image settings as text. Names, order and line ends are stored in settings files.
#include <tav/diagnostics.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/settings_text.h"
#include "platform/text.h"
#include "preprocess/settings/image_settings.h"

using namespace tav;

namespace {

// All 18 settings have to fit in this one block, so check it when a setting or a longer name is
// added.
constexpr int kTextSize = 800;

/// The numbers are fixed; 8 is not in use.
enum Key {
    kSource = 0,
    kConversion = 1,
    kBinarization = 2,
    kInvert = 3,
    kDeskew = 4,
    kRotate = 5,
    kBrightness = 6,
    kThreshold = 7,
    kEnhancement = 9,
    kSlope = 10,
    kPadding = 11,
    kLineOrder = 12,
    kStretchMode = 13,
    kRgbOrder = 14,
    kKeepGrayscale = 15,  ///< found in old files, and ignored
    kInterpolation = 16,
    kDeskewPadding = 17,
    kReconstAngle = 18,
    kDespeckle = 19,
};

// Serves both reading and writing. Each key listed here, apart from kKeepGrayscale, also needs its
// row in kSettings, because ApplyItem looks the row up without testing for a miss.
constexpr SettingName kKeys[] = {
    {kSource, "Image Source"},
    {kConversion, "Conversion"},
    {kBinarization, "Binarization"},
    {kInvert, "Invert"},
    {kDeskew, "Deskew"},
    {kRotate, "Rotate"},
    {kBrightness, "Brightness"},
    {kThreshold, "Threshold"},
    {kEnhancement, "Resolution Enhancement"},
    {kSlope, "Slope"},
    {kPadding, "Padding"},
    {kLineOrder, "LineOrder"},
    {kStretchMode, "StretchMode"},
    {kRgbOrder, "RGB Order"},
    {kKeepGrayscale, "Keep Grayscale Images"},
    {kInterpolation, "Interpolation"},
    {kDeskewPadding, "DeskewPadding"},
    {kReconstAngle, "Reconst Angle"},
    {kDespeckle, "Despeckle"},
};

constexpr SettingName kSources[] = {
    {IMG_SOURCE_SCANNER, "Scanner"}, {IMG_SOURCE_FILE, "File"}, {IMG_SOURCE_MEMORY, "Memory"}};
// Shared by Conversion and Binarization, so both items read the same five words.
constexpr SettingName kConversions[] = {{IMG_CONVERSION_AUTO, "Auto"},
                                        {IMG_CONVERSION_NO, "No"},
                                        {IMG_CONVERSION_GLOBAL, "Global"},
                                        {IMG_CONVERSION_SET, "Set"},
                                        {IMG_CONVERSION_GRAY, "Gray"}};
constexpr SettingName kInversions[] = {{IMG_INVERT_AUTO, "Auto"}, {IMG_INVERT_YES, "Yes"}, {IMG_INVERT_NO, "No"}};
constexpr SettingName kEnhancements[] = {{IMG_RESENH_AUTO, "Auto"}, {IMG_RESENH_YES, "Yes"}, {IMG_RESENH_NO, "No"}};
constexpr SettingName kDeskewModes[] = {{IMG_DESKEW_AUTO, "Auto"}, {IMG_DESKEW_SET, "Set"}, {IMG_DESKEW_NO, "No"}};
constexpr SettingName kRotations[] = {{IMG_ROTATE_AUTO, "Auto"},
                                      {IMG_ROTATE_NO, "No"},
                                      {IMG_ROTATE_LEFT, "Left"},
                                      {IMG_ROTATE_RIGHT, "Right"},
                                      {IMG_ROTATE_DOWN, "Down"}};
constexpr SettingName kLineOrders[] = {{IMG_LINEORDER_TOPDOWN, "TopDown"}, {IMG_LINEORDER_BOTTOMUP, "BottomUp"}};
constexpr SettingName kStretchModes[] = {
    {IMG_STRETCH_DELETE, "Delete"}, {IMG_STRETCH_OR, "Or"}, {IMG_STRETCH_AND, "And"}, {IMG_STRETCH_GRAY, "Gray"}};
constexpr SettingName kRgbOrders[] = {{IMG_RGBORDER_RGB, "RGB"}, {IMG_RGBORDER_BGR, "BGR"}};
constexpr SettingName kYesNo[] = {{1, "Yes"}, {0, "No"}};
constexpr SettingName kDeskewPaddings[] = {{IMG_DESKEW_PADDING_DEFAULT, "Default"}};

// One row per item ties its key to a getter and a setter reduced to plain int, so that a single
// loop can write and a single function can read items of different types.
struct Setting {
    Key key;
    SettingNames valueNames;  ///< none for a plain number
    int (*get)();
    void (*set)(int);
    /// Only a value that fails this test makes the item fail. What the setter itself refuses is passed over.
    bool (*isValid)(int);
};

// Declared only for use in decltype: it deduces the parameter type of a setter and is not called.
template <typename Value>
Value ValueTypeOf(tagTAVERR (*setter)(Value));

// The functions are template arguments, so the lambdas capture nothing and convert to the plain
// function pointers of Setting.
template <auto Getter, auto Setter>
constexpr Setting Bind(Key key, SettingNames valueNames = {}, bool (*isValid)(int) = nullptr) {
    using Value = decltype(ValueTypeOf(Setter));
    // The value starts at zero, so a getter that writes nothing yields 0 and not a stray number.
    const auto get = [] {
        Value value{};
        Getter(&value);
        return static_cast<int>(value);
    };
    // The status of the setter is dropped here, which is why `isValid` has to catch a value that
    // must fail the item.
    return {key, valueNames, get, [](int value) { Setter(static_cast<Value>(value)); }, isValid};
}

/// In the order in which they are written.
constexpr Setting kSettings[] = {
    Bind<ImgGetImagesource, ImgSetImagesource>(kSource, kSources),
    Bind<ImgGetThresholding, ImgSetThresholding>(kConversion, kConversions),
    Bind<ImgGetBinMethode, ImgSetBinMethode>(kBinarization, kConversions),
    Bind<ImgGetBrightness, ImgSetBrightness>(kBrightness, {}, IsValidBrightness),
    Bind<ImgGetThreshold, ImgSetThreshold>(kThreshold, {}, IsValidThreshold),
    Bind<ImgGetResolEnhancement, ImgSetResolEnhancement>(kEnhancement, kEnhancements),
    Bind<ImgGetInvert, ImgSetInvert>(kInvert, kInversions),
    Bind<ImgGetDeskew, ImgSetDeskew>(kDeskew, kDeskewModes),
    Bind<ImgGetSlope, ImgSetSlope>(kSlope),
    Bind<ImgGetReconstAngle, ImgSetReconstAngle>(kReconstAngle),
    Bind<ImgGetRotation, ImgSetRotation>(kRotate, kRotations),
    Bind<ImgGetLinePadding, ImgSetLinePadding>(kPadding, {}, IsValidPadding),
    Bind<ImgGetLineOrder, ImgSetLineOrder>(kLineOrder, kLineOrders),
    Bind<ImgGetStretchMode, ImgSetStretchMode>(kStretchMode, kStretchModes),
    Bind<ImgGetRGBOrder, ImgSetRGBOrder>(kRgbOrder, kRgbOrders),
    Bind<ImgGetInterpolation, ImgSetInterpolation>(kInterpolation, kYesNo),
    Bind<ImgGetDeskewPaddingValue, ImgSetDeskewPaddingValue>(kDeskewPadding, kDeskewPaddings),
    Bind<ImgGetDespeckle, ImgSetDespeckle>(kDespeckle, kYesNo),
};

// One buffer for the process, made on first use and reused. A later ImgGetAllSettings overwrites
// the text that an earlier caller still points to.
char* settingsText = nullptr;

/// Answers kForeignKey for a name that is none of the image settings.
tagTAVERR ApplyItem(std::string_view item) {
    int key = kEmptySettingItem;
    if (!settext_begin_read(item)) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    // Returned without recording an error, so that a caller of ChangeImageItem can tell a foreign
    // name from a bad value. ForClient turns it into an error.
    if (!settext_get_key(key, kKeys)) return kForeignKey;
    // Must precede the lookup, since neither key has a row in kSettings. The value of the old
    // grayscale item is not even parsed.
    if (key == kEmptySettingItem || key == kKeepGrayscale) return TAV_OK;

    const Setting& setting = *std::ranges::find(kSettings, key, &Setting::key);
    int value = 0;
    const bool read =
        setting.valueNames.empty() ? settext_get_number(value) : settext_get_enum(value, setting.valueNames);
    // The item must end right after its value. All tests come before the setter, so a failing item
    // changes nothing: a brightness of 101 is rejected and the old one stays.
    if (!read || !settext_expect('\0') || (setting.isValid && !setting.isValid(value)))
        return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    setting.set(value);
    return TAV_OK;
}

/// A client is answered TAV_ERR_ARGUMENT for a name that is none of the image settings.
tagTAVERR ForClient(tagTAVERR result) { return result == kForeignKey ? ImgSetErrorReturn(TAV_ERR_ARGUMENT) : result; }

}  // namespace

tagTAVERR tav::ChangeImageItem(const char* item) {
    return item ? ApplyItem(item) : ImgSetErrorReturn(TAV_ERR_ARGUMENT);
}

tagTAVERR ImgGetAllSettings(char** text) {
    if (!text) return ImgSetErrorReturn(TAV_ERR_POINTER);
    if (!settingsText) settingsText = static_cast<char*>(TavDiagAlloc(TAV_MEM_DEFAULT, kTextSize));
    // After a failed allocation the pointer is still null, so the next call tries again.
    if (!settingsText) return ImgSetErrorReturn(TAV_ERR_MEMORY);

    settext_begin_write(settingsText, kTextSize);
    for (const Setting& setting : kSettings) {
        settext_put_key(setting.key, kKeys);
        // Plain numbers take the same path, with an empty list of names.
        settext_put_enum(setting.get(), setting.valueNames);
        settext_put(kSettingsLineEnd);
    }
    *text = settingsText;
    return TAV_OK;
}

tagTAVERR ImgFreeSettingsBuffer() {
    // The pointer is cleared as the block is freed, so the next ImgGetAllSettings allocates
    // afresh. Texts handed out before are invalid from here on.
    TavDiagFree(std::exchange(settingsText, nullptr));
    return TAV_OK;
}

tagTAVERR ImgChangeSetting(const char* item) { return ForClient(ChangeImageItem(item)); }

tagTAVERR ImgChangeAllSettings(const char* text) {
    // The text is applied on top of the defaults, so an option it omits goes back to its default
    // instead of keeping its current value.
    ImgSetDefault();
    for (std::string_view rest = TextOrEmpty(text); !rest.empty();) {
        // Without a line feed, find answers npos and substr takes all that is left, so the last
        // line needs no line end.
        const std::string_view line = rest.substr(0, rest.find('\n'));
        // The first blank line ends the settings; whatever follows it is not read.
        if (line.empty() || line == "\r") break;
        // Stops at the first bad line. The reset and the lines before it stay in effect.
        if (const tagTAVERR result = ForClient(ApplyItem(line))) return result;
        // Skips the line and its line feed. For a last line of 10 characters without one, 11 would
        // reach past the end, so the minimum gives 10.
        rest.remove_prefix(std::min(line.size() + 1, rest.size()));
    }
    return TAV_OK;
}

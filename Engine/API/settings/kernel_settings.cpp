/*
 * Turns the image file and scanner settings into lines of text and back. Both families share one
 * table of keys. Writing walks that table over a range of keys and fills a new buffer, which the
 * client must give back. Reading takes the key from an item first, then leaves the value to the
 * function of the family concerned. A key that this function does not own comes back as
 * kForeignKey, which callers with stored settings receive as it is and clients see as
 * TAV_ERR_SETTING_NAME.
 */
#include "API/settings/kernel_settings.h"

#include <tav/image_settings.h>
#include <tav/settings.h>

#include <tav/diagnostics.hpp>
#include <utility>
#include <vector>

#include "platform/file.h"
#include "platform/process_data.h"
#include "platform/settings_text.h"
#include "platform/text.h"
#include "preprocess/settings/image_settings.h"

using namespace tav;

namespace {

// The numbers are also ranges: 0 to 2 are the image file family and 3 to 13 the scanner family,
// and GetSettingsText picks a family by its first and last key. A new key must fall within the
// range of its family. 9 is not in use.
enum Key {
    kImageFileName = 0,
    kImageFilePage = 1,
    kImageFileFormat = 2,
    kBrightness = 3,
    kContrast = 4,
    kScanningArea = 5,
    kPaperSize = 6,
    kResolution = 7,
    kBitsPerSample = 8,
    kDropOutColor = 10,
    kDuplex = 11,
    kMessageLanguage = 12,
    kPaperSource = 13,
};

// In the order of writing.
constexpr SettingName kKeys[] = {
    {kImageFileName, "Image Filename"},
    {kImageFilePage, "Image FilePage"},
    {kImageFileFormat, "Image File Format"},
    {kBrightness, "Brightness"},
    {kContrast, "Contrast"},
    {kScanningArea, "Scanning Area"},
    {kPaperSize, "Paper Size"},
    {kResolution, "Resolution"},
    {kBitsPerSample, "BitsPerSample"},
    {kDropOutColor, "Drop Out Color"},
    {kDuplex, "Duplex"},
    {kMessageLanguage, "Scanner Error Language"},
    {kPaperSource, "Paper Source"},
};

constexpr SettingName kBrightnessNames[] = {{ScannerSettings::kAutoBrightness, "Auto"}};

// Where an item comes from. It matters for the image file name, which is checked more strictly
// when it comes from stored settings.
enum class Origin { kClient, kFile };

/// The fields of a scanner setting that is a list of plain numbers; none for any other key.
std::vector<int*> ScannerNumbers(int key) {
    ScannerSettings& scanner = ProcessData().scanner;
    switch (key) {
        case kContrast:
            return {&scanner.contrast};
        case kScanningArea:
            // The order here is the order of the numbers in the text, for writing and reading
            // alike. Changing it would give texts already saved another meaning.
            return {&scanner.area.left, &scanner.area.top, &scanner.area.right, &scanner.area.bottom};
        case kPaperSize:
            return {&scanner.paperSize.cx, &scanner.paperSize.cy};
        case kResolution:
            return {&scanner.resolution};
        case kBitsPerSample:
            return {&scanner.bitsPerSample};
        case kDropOutColor:
            return {&scanner.dropOutColor};
        case kDuplex:
            return {&scanner.duplex};
        case kPaperSource:
            return {&scanner.paperSource};
        // Also reached by kImageFileFormat when it is written, which therefore gets a key with no
        // value.
        default:
            return {};
    }
}

void PutValue(int key) {
    switch (key) {
        case kImageFileName:
            settext_put_quoted(ThreadImageSettings().fileName);
            break;
        case kImageFilePage:
            settext_put_number(ThreadImageSettings().filePage);
            break;
        case kBrightness:
            settext_put_enum(ProcessData().scanner.brightness, kBrightnessNames);
            break;
        case kMessageLanguage:
            settext_put(ProcessData().scanner.messageLanguage);
            break;
        default:
            // The first exchange yields the empty string and each later one a comma, so an area of
            // 0, 0, 100 and 200 is written as "0,0,100,200", with no comma at either end.
            for (const char* separator = ""; const int* number : ScannerNumbers(key)) {
                settext_put(std::exchange(separator, ","));
                settext_put_number(*number);
            }
    }
}

// Writes the settings whose keys lie from `first` to `last`, both included, one per line. The
// buffer passes to the client, who returns it through ImfFreeSettingsBuffer or
// ScanFreeSettingsBuffer.
tagTAVERR GetSettingsText(Key first, Key last, char** text) {
    if (!text) return TavSetError(TAV_ERR_ARGUMENT, 0, "");
    *text = AllocateArray<char>(kSettingsTextSize).release();
    if (!settext_begin_write(*text, kSettingsTextSize)) return TavSetError(TAV_ERR_MEMORY, 0, "");
    for (const SettingName& key : kKeys) {
        if (key.value < first || key.value > last) continue;
        settext_put_key(key.value, kKeys);
        PutValue(key.value);
        settext_put(kSettingsLineEnd);
    }
    return TavSetError(TAV_OK, 0, "");
}

/// Reads an item's key, and leaves its value to `apply`, which answers kForeignKey for a key of the other family.
template <class Apply>
tagTAVERR ChangeOwnSetting(const char* item, Apply apply) {
    // Stands for an item without a key. Such an item succeeds and changes nothing.
    int key = kEmptySettingItem;
    if (!settext_begin_read(TextOrEmpty(item))) return TavSetError(TAV_ERR_MEMORY, 0, "");
    if (!settext_get_key(key, kKeys)) return kForeignKey;
    if (key == kEmptySettingItem) return TAV_OK;
    const tagTAVERR result = apply(key);
    // A bad value and a foreign key are returned without being recorded, so a caller may still try
    // the other family or choose its own error. Any other result, success included, goes through
    // TavSetError.
    return result == TAV_ERR_SETTING_VALUE || result == kForeignKey ? result : TavSetError(result, 0, "");
}

/// The same for a client, to whom a name of neither family is TAV_ERR_SETTING_NAME.
tagTAVERR ChangeSetting(const char* item, auto apply) {
    const tagTAVERR result = ChangeOwnSetting(item, apply);
    return result == kForeignKey ? TavSetError(TAV_ERR_SETTING_NAME, 0, "") : result;
}

tagTAVERR ApplyImageFileSetting(int key, Origin origin) {
    switch (key) {
        case kImageFileName: {
            const std::string name = settext_get_rest();
            // A stored file may not name an image by an address; a client may.
            if (origin == Origin::kFile && IsAddressPath(name)) return TAV_ERR_SETTING_VALUE;
            return TavSetImgFileName(name.c_str()) == TAV_OK ? TAV_OK : TAV_ERR_SETTING_VALUE;
        }
        case kImageFilePage: {
            int page = 0;
            // The page is passed on only if a number could be read. An unreadable number and a
            // page that is refused give the same error.
            return settext_get_number(page) && TavSetImgFilePage(page) == TAV_OK ? TAV_OK : TAV_ERR_SETTING_VALUE;
        }
        case kImageFileFormat:
            // Accepted without effect, because ImfGetAllSettings writes this key and its text must
            // be readable again.
            return TAV_OK;
        default:
            return kForeignKey;
    }
}

// Scanner values are taken as far as they can be read, and the answer is TAV_OK either way. Only a
// key of the image file family is turned away.
tagTAVERR ApplyScannerSetting(int key) {
    switch (key) {
        case kImageFileName:
        case kImageFilePage:
        case kImageFileFormat:
            return kForeignKey;
        case kBrightness:
            settext_get_enum(ProcessData().scanner.brightness, kBrightnessNames);
            break;
        case kMessageLanguage:
            CopyTerminated(ProcessData().scanner.messageLanguage, settext_get_rest());
            break;
        default:
            // Stops at the first number that cannot be read. For the scanning area, "10,20" sets
            // left and top, the loop ends at right, and bottom is not touched. The result of
            // settext_expect is not used, so the missing comma after the last number does no harm.
            for (int* number : ScannerNumbers(key)) {
                if (!settext_get_number(*number)) break;
                settext_expect(',');
            }
    }
    return TAV_OK;
}

}  // namespace

// May answer kForeignKey, from which a caller can tell that the item is not an image file setting.
tagTAVERR tav::ChangeStoredImageFileSetting(const char* item) {
    return ChangeOwnSetting(item, [](int key) { return ApplyImageFileSetting(key, Origin::kFile); });
}

tagTAVERR tav::ChangeStoredScannerSetting(const char* item) { return ChangeOwnSetting(item, ApplyScannerSetting); }

tagTAVERR ImfGetAllSettings(char** text) { return GetSettingsText(kImageFileName, kImageFileFormat, text); }

// Differs from the stored form in two ways: the name may be an address, and an unknown key is an
// error for the client.
tagTAVERR ImfChangeSetting(const char* item) {
    return ChangeSetting(item, [](int key) { return ApplyImageFileSetting(key, Origin::kClient); });
}

tagTAVERR ImfFreeSettingsBuffer(char* text) {
    TavDiagFree(text);
    return TavSetError(TAV_OK, 0, "");
}

tagTAVERR ScanGetAllSettings(char** text) { return GetSettingsText(kBrightness, kPaperSource, text); }

tagTAVERR ScanChangeSetting(const char* item) { return ChangeSetting(item, ApplyScannerSetting); }

// Both families get their text from GetSettingsText, so one way of freeing it serves both.
tagTAVERR ScanFreeSettingsBuffer(char* text) { return ImfFreeSettingsBuffer(text); }

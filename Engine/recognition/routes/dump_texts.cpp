/*
 * Builds each dump as one string in memory and writes it through a DraftFile in a single step. For
 * letters, the spaces and breaks follow from each letter and the one before it, and the codes pass
 * through a private copy of the character settings, so the export code page of the default stays
 * as it was. Failures are reported for letters but ignored for zones.
 */
#include "recognition/routes/dump_texts.h"

#include <tav/charset.h>
#include <tav/language_settings.h>

#include <cstdio>
#include <memory>
#include <tav/image.hpp>
#include <tav/letter.hpp>

#include "platform/file.h"
#include "platform/file_draft.h"
#include "platform/text.h"

namespace tav {
namespace {

using namespace std::string_view_literals;

constexpr int kGraphicsMark = 0x80;

struct Separators {
    std::string_view fileStart, space, lineBreak;
};

constexpr Separators kByteSeparators = {"", " ", "\r\n"};
// The sv suffix keeps the zero bytes; without it the view would end at the first one. The file
// starts with the byte order mark of little-endian UTF-16.
constexpr Separators kUnicodeSeparators = {"\xFF\xFE", " \0"sv, "\r\0\n\0"sv};

std::string Exported(const HCHR* characters, WCHAR code) {
    char bytes[4];
    int length = 0;
    const tagTAVERR result = HChrConv2Export(characters, code, sizeof bytes, bytes, &length);
    // A substituted character is accepted as it is. After another failure the sign for a rejected
    // character takes its place.
    if (result != TAV_OK && result != TAV_ERR_CHR_SUBSTITUTED) {
        HChrConv2Export(characters, CHR_REJECTED, sizeof bytes, bytes, &length);
    }
    return {bytes, static_cast<size_t>(length)};
}

std::string WindowLine(const CZone& zone) {
    const bool isGraphics = zone.type == ZONE_TYPE_GRAPHICS || zone.type == ZONE_TYPE_LARGE_GRAPHICS;
    char line[96];
    // Right and bottom lie just outside the zone, so one from 10 to 20 is printed as 10 to 19.
    std::snprintf(line, sizeof line, "Window = (%u,%u)-(%u,%u) '%c' %d\n", zone.rect.left, zone.rect.top,
                  zone.rect.right - 1, zone.rect.bottom - 1, zone.type | (isGraphics ? kGraphicsMark : 0), zone.order);
    return line;
}

}  // namespace

bool WriteLetterText(const std::string& path, std::span<const tagLETTER> letters, const std::string& codePage,
                     bool breaksAtZones) {
    DraftFile file(path);
    if (file.Open() != TAV_OK) return false;
    const std::unique_ptr<HCHR, decltype(&HChrFree)> characters(HChrCloneDefault(), HChrFree);
    if (!characters || HChrSetExport(characters.get(), codePage.c_str()) != TAV_OK) return false;

    const Separators& separators = EqualsIgnoringCase(codePage, "unicode") ? kUnicodeSeparators : kByteSeparators;
    std::string text(separators.fileStart);
    const tagLETTER* previous = nullptr;
    for (const tagLETTER& letter : letters) {
        // Comes on top of the break after a line end, which leaves an empty line between two
        // zones.
        if (previous && breaksAtZones && letter.zone != previous->zone) text += separators.lineBreak;
        if (previous && HasSpaceBefore(letter) && !EndsLine(*previous)) text += separators.space;
        const bool isSoftHyphen = letter.code == CHR_SOFT_HYPHEN;
        text += Exported(characters.get(), isSoftHyphen ? WCHAR{CHR_HYPHEN} : letter.code);
        // A soft hyphen at a line end is written as a hyphen with no space after it, so the halves
        // of the word are parted by the break alone.
        if (EndsLine(letter)) text.append(isSoftHyphen ? ""sv : separators.space).append(separators.lineBreak);
        previous = &letter;
    }
    file.Write(text);
    return file.Finish() == TAV_OK;
}

void WriteZoneText(const std::string& path, const CImage& image) {
    if (image.ZoneCount() == 0) return;
    std::string text = "; Tulvarine \n; Window ..\n";
    for (const CZone& zone : image.Zones()) text += WindowLine(zone);

    text += "; Language :\n";
    LANG_ENA enabled[LANG_COUNT] = {};
    TavGetLanguages(enabled);
    for (int language = 0; language < LANG_COUNT; ++language) {
        LANGUAGEINFO info;
        text += ChrGetLanguageInfo(language, &info) == TAV_OK ? info.name : "<NA>";
        text += enabled[language] ? " = Yes\n" : " = No\n";
    }
    if (DraftFile file(path); file.Open() == TAV_OK) {
        file.Write(text);
        file.Finish();
    }
}

}  // namespace tav

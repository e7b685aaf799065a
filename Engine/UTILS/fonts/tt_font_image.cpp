// TT_Font: its image in the cache file. The bytes that are not named here are written as zeros and never read.
#include "UTILS/fonts/font_state.h"
#include "UTILS/fonts/stored_record.h"
#include "platform/file.h"

using namespace tav;
using namespace tav::truetype;

namespace {

constexpr size_t kPathOffset = 0;
constexpr size_t kMapPlatformOffset = 1084;
constexpr size_t kMapEncodingOffset = 1086;
constexpr size_t kErrorOffset = 1100;
constexpr size_t kPhaseOffset = 1296;

template <class Field, class Facts, class Ratios>
void ImageLayout(const Field& field, Facts& facts, Ratios& ratios) {
    field(260, facts.fullName);
    field(520, facts.familyName);
    field(780, facts.postScriptName);
    field(1040, facts.serif);
    field(1041, facts.italic);
    field(1042, facts.bold);
    field(1043, facts.condensed);
    for (size_t digit = 0; digit < facts.panose.size(); ++digit) field(1044 + digit, facts.panose[digit]);
    field(1054, facts.pitchAndFamily);
    field(1056, facts.locationFormat);
    field(1058, facts.tableCount);
    field(1082, facts.charSets);
    field(1088, facts.glyphCount);
    field(1090, facts.limits.points);
    field(1092, facts.limits.contours);
    field(1094, facts.limits.compositePoints);
    field(1096, facts.limits.compositeContours);
    field(1236, facts.unitsPerEm);
    field(1240, ratios.variance);
    field(1248, ratios.mean);
    field(1256, ratios.meanDeviation);
    field(1276, facts.maxAdvance);
    field(1278, facts.metricCount);
}

}  // namespace

bool TT_Font::WriteKXFile(HTAVFILE file) const {
    const State& font = *state_;
    std::array<uint8_t, kImageSize> image{};
    const FieldWriter field(image);
    field.Path(kPathOffset, font.path);
    field(kMapPlatformOffset, font.map.Selected().platform);
    field(kMapEncodingOffset, font.map.Selected().encoding);
    field(kErrorOffset, font.error);
    field(kPhaseOffset, font.phase);
    ImageLayout(field, font.facts, font.ratios);
    return File::Borrow(file).Write(image) == TAV_OK;
}

void TT_Font::ReadKXImage(std::span<const uint8_t, kImageSize> image, const char* path) {
    State& font = *state_ = State();
    font.path = TextOrEmpty(path);
    const FieldReader field(image);
    field(kPhaseOffset, font.phase);
    ImageLayout(field, font.facts, font.ratios);
}

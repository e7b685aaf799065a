// TT_Font: the outlines, boxes and widths of characters.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <tav/diagnostics.hpp>

#include "UTILS/fonts/font_log.h"
#include "UTILS/fonts/font_state.h"
#include "UTILS/fonts/glyph_reader.h"
#include "platform/paths.h"

using namespace tav;
using namespace tav::truetype;

namespace {

constexpr std::string_view kReferenceText = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
static_assert(kReferenceText.size() == TT_Font::kReferenceCharacters);

constexpr size_t kMetricSize = 4;

GlyphBox BoxOf(const Outline& outline) {
    if (outline.points.empty()) return {0, 0, 0, 0};
    const auto [left, right] = std::ranges::minmax(outline.points, {}, &SF_Point::x);
    const auto [bottom, top] = std::ranges::minmax(outline.points, {}, &SF_Point::y);
    return {left.x, bottom.y, right.x, top.y};
}

/// The arrays have room for the largest glyph of the font.
SF_Outline_* HandOut(const Outline& outline, const GlyphLimits& limits) {
    auto record = AllocateRecord<SF_Outline_>();
    auto points = AllocateArray<SF_Point>(std::max(limits.points, limits.compositePoints));
    auto onCurve = AllocateArray<uint8_t>(std::max(limits.points, limits.compositePoints));
    auto contourEnds = AllocateArray<int16_t>(std::max(limits.contours, limits.compositeContours));
    if (!record || !points || !onCurve || !contourEnds) return nullptr;
    std::ranges::copy(outline.points, points.get());
    std::ranges::copy(outline.onCurve, onCurve.get());
    std::ranges::copy(outline.contourEnds, contourEnds.get());
    *record = {.contourCount = static_cast<int16_t>(outline.contourEnds.size()),
               .pointCount = static_cast<int16_t>(outline.points.size()),
               .points = points.release(),
               .onCurve = onCurve.release(),
               .contourEnds = contourEnds.release(),
               .flags = 0};
    return record.release();
}

template <class Term>
double MeanOf(const std::vector<double>& values, Term term) {
    const auto add = [&](double sum, double value) { return sum + term(value); };
    return std::accumulate(values.begin(), values.end(), 0.0, add) / static_cast<double>(values.size());
}

std::string Outcome(bool succeeded, const std::string& path) {
    return (succeeded ? "" : "\tERROR") + Field("file", path);
}

}  // namespace

int TT_Font::State::GlyphOf(uint16_t code) const {
    const int glyph = map.GlyphOf(code);
    return glyph < facts.glyphCount ? glyph : CharMap::kNoGlyph;
}

int TT_Font::State::MeasuredGlyphOf(uint16_t code) const {
    return MatchesPattern(NameOf(path), "*.ct2") ? code : GlyphOf(code);
}

std::optional<int16_t> TT_Font::State::Advance(int glyph) const {
    const int metric = std::min(glyph, facts.metricCount - 1);
    return metric < 0 ? std::nullopt : FieldAt<int16_t>(hmtx, metric * kMetricSize);
}

bool TT_Font::State::ComputeBoxes() {
    if (hmtx.empty() || loca.empty() || glyf.empty()) return false;
    std::vector<bool> reachable(facts.glyphCount);
    for (int code = 0; code <= UINT16_MAX; ++code) {
        if (const int glyph = GlyphOf(static_cast<uint16_t>(code)); glyph >= 0) reachable[glyph] = true;
    }

    std::vector<GlyphBox> computed(facts.glyphCount);
    for (int glyph = 0; glyph < facts.glyphCount; ++glyph) {
        if (!reachable[glyph]) continue;
        const std::optional<Outline> outline = ReadGlyph(facts, loca, glyf, glyph);
        if (!outline || !Advance(glyph)) return Fail(TT_ERR_GLYPH);
        computed[glyph] = BoxOf(*outline);
    }
    boxes = std::move(computed);
    return true;
}

std::optional<ReferenceWidths> TT_Font::State::LoadWidths() {
    const std::optional<int> previousMap = map.Find(map.Selected());
    if (previousMap) SelectDefaultMap();
    RequireTables();

    std::optional<ReferenceWidths> loaded = ReferenceWidths();
    for (size_t i = 0; loaded && i < kReferenceText.size(); ++i) {
        if (const std::optional<int16_t> advance = Advance(MeasuredGlyphOf(kReferenceText[i]))) {
            (*loaded)[i] = *advance;
        } else {
            loaded.reset();
        }
    }
    if (previousMap) SelectMap(*previousMap);
    Log("kGetCharSize() " + Outcome(loaded.has_value(), path));
    return loaded;
}

void TT_Font::State::ForgetOutline() {
    if (std::exchange(hasMadeOutline, false)) Log("LoadCharOutLine() \tMemory ERROR" + Field("file", path));
}

int TT_Font::GetCharacterIndex(uint16_t code) {
    state_->RequireTables();
    return state_->GlyphOf(code);
}

SF_Outline_* TT_Font::LoadCharOutline(uint16_t code) {
    State& font = *state_;
    font.RequireTables();
    font.ForgetOutline();
    font.hasMadeOutline = true;
    const std::optional<Outline> outline = ReadGlyph(font.facts, font.loca, font.glyf, font.GlyphOf(code));
    font.error = outline ? TT_OK : TT_ERR_GLYPH;
    return outline ? HandOut(*outline, font.facts.limits) : nullptr;
}

bool TT_Font::GetFontCharSize(uint16_t code, double& width, double& height) {
    State& font = *state_;
    width = height = 0;
    font.RequireTables();
    if (font.hmtx.empty()) return false;
    const std::optional<int16_t> advance = font.Advance(font.MeasuredGlyphOf(code));
    if (!advance) return font.Fail(TT_ERR_GLYPH);
    width = *advance;
    height = 1;
    font.error = TT_OK;
    return true;
}

bool TT_Font::GetCharBBox(uint16_t code, double& left, double& width, double& belowBottom, double& bottom) {
    State& font = *state_;
    font.RequireTables();
    if (font.boxes.empty()) {
        const bool computed = font.ComputeBoxes();
        Log("GetGlyphSize() " + Outcome(computed, font.path));
        if (!computed) return false;
    }

    left = width = belowBottom = bottom = 0;
    const int glyph = font.MeasuredGlyphOf(code);
    if (glyph < 0 || glyph >= std::ssize(font.boxes)) return font.Fail(TT_ERR_GLYPH);
    const GlyphBox& box = font.boxes[glyph];
    left = box.xMin;
    width = box.xMax - box.xMin;
    belowBottom = box.yMin - (box.yMax - box.yMin);
    bottom = box.yMin;
    font.error = TT_OK;
    return true;
}

bool TT_Font::CalcFontRatio(double size, const double measuredWidths[kReferenceCharacters]) {
    State& font = *state_;
    font.ratios = {};
    if (!font.widths) font.widths = font.LoadWidths();
    if (!font.widths) return font.Fail(TT_ERR_GLYPH);
    if (font.facts.unitsPerEm == 0) return font.Fail(TT_ERR_PARAMETER);

    std::vector<double> ratios;
    for (int i = 0; i < kReferenceCharacters; ++i) {
        const int width = (*font.widths)[i];
        if (width != 0) ratios.push_back(measuredWidths[i] / (size / font.facts.unitsPerEm * width));
    }
    if (ratios.empty()) return font.Fail(TT_ERR_PARAMETER);

    const double mean = MeanOf(ratios, [](double ratio) { return ratio; });
    font.ratios = {.variance = MeanOf(ratios, [&](double ratio) { return (mean - ratio) * (mean - ratio); }),
                   .mean = mean,
                   .meanDeviation = MeanOf(ratios, [](double ratio) { return std::abs(1 - ratio); })};
    font.error = TT_OK;
    return true;
}

double TT_Font::GetFontVariance() const { return state_->ratios.variance; }
double TT_Font::GetFontMean() const { return state_->ratios.mean == 0 ? 1 : state_->ratios.mean; }
double TT_Font::GetFontAbsMean() const { return state_->ratios.meanDeviation; }

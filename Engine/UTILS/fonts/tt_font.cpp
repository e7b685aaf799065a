// TT_Font: opening a font, what it says of itself, and the choice of its character map.
#include "UTILS/fonts/font_log.h"
#include "UTILS/fonts/font_state.h"
#include "platform/paths.h"
#include "platform/text.h"

using namespace tav;
using namespace tav::truetype;

namespace {

/// Appends what it has read to `line`.
TT_Error ReadFacts(FontFile& file, FontFacts& facts, std::string& line) {
    if (!file.ReadDirectory()) return TT_ERR_OPEN;
    facts.tableCount = file.TableCount();
    line += Field("tags#", facts.tableCount);
    facts.ReadStyle(file.Load("OS/2"));
    line += "\tPanose";
    const bool hasNames = facts.ReadNames(file.Load("name"));
    line += Field("font", facts.fullName);
    if (!facts.ReadLimits(file.Load("maxp"))) return TT_ERR_MAXP;
    line += Field("glyf#", facts.glyphCount);
    if (!facts.ReadHeader(file.Load("head"))) return TT_ERR_HEAD;
    if (!facts.ReadMetricsHeader(file.Load("hhea"))) return TT_ERR_HHEA;
    line += Field("hmet#", facts.metricCount);
    return hasNames ? TT_OK : TT_ERR_NAMES_MISSING;
}

bool IsFontPath(std::string_view path) {
    const std::string_view name = NameOf(path);
    return path.size() < TT_Font::kTextSize && (MatchesPattern(name, "*.ttf") || MatchesPattern(name, "*.ct2"));
}

std::string Fields(MapId id) { return Field("platform", id.platform) + Field("encoding", id.encoding); }

const char* TextOf(TT_Error error) {
    switch (error) {
        case TT_OK:
            return "No error !";
        case TT_ERR_OPEN:
            return "Font file open error !";
        case TT_ERR_TABLE_UNKNOWN:
            return "Unknown tag name !";
        case TT_ERR_PARAMETER:
            return "Invalid parameter in the called function !";
        case TT_ERR_TABLE_ABSENT:
            return "The given tag is not in the font file !";
        case TT_ERR_GLYPH:
            return "No glyph for the glyph index !";
        default:
            return "Some tag missing from the font file !";
    }
}

}  // namespace

bool TT_Font::State::LoadTables(const FontFile& file) {
    if (loca.empty()) loca = file.Load("loca");
    if (glyf.empty()) glyf = file.Load("glyf");
    if (hmtx.empty()) hmtx = file.Load("hmtx");
    if (!map.IsLoaded()) {
        map = CharMap(file.Load("cmap"));
        if (map.Count() > 0 && !SelectDefaultMap()) return false;
    }
    return HasTables() || Fail(TT_ERR_TABLE_UNKNOWN);
}

void TT_Font::State::RequireTables() {
    error = TT_OK;
    if (HasTables()) return;
    FontFile file(path);
    if (file.ReadDirectory()) {
        LoadTables(file);
    } else {
        error = TT_ERR_OPEN;
    }
}

void TT_Font::State::SelectMap(int number) {
    const MapId before = map.Selected();
    map.Select(number);
    if (map.Selected() == before) return;
    widths.reset();
    boxes.clear();
}

bool TT_Font::State::SelectDefaultMap() {
    const std::optional<int> number = map.FindDefault();
    const MapId before = map.Selected();
    std::string choice;
    if (number) {
        SelectMap(*number);
        const bool unchanged = map.Selected() == before;
        choice = unchanged ? Field("o_platform", before.platform) + Field("o_encoding", before.encoding)
                           : Fields(map.Selected());
    }
    Log("SelectDefaultCharmap() " + choice + Field("file", path));
    return number || Fail(TT_ERR_PARAMETER);
}

TT_Font::TT_Font(bool phase) : state_(std::make_unique<State>()) { state_->phase = phase; }

TT_Font::~TT_Font() { state_->ForgetOutline(); }

TT_Font& TT_Font::operator=(const TT_Font& other) {
    *state_ = *other.state_;
    return *this;
}

bool TT_Font::Init(const char* path) {
    const bool phase = state_->phase;
    State& font = *state_ = State();
    font.phase = phase;
    if (!IsFontPath(TextOrEmpty(path))) return font.Fail(TT_ERR_OPEN);
    if (ttf_logline) ttf_logline("TTF started: %s", path);

    std::string line = "Init() ";
    FontFile file(path);
    if (!file.IsOpen()) {
        Log(line + Field("file", path));
        return font.Fail(TT_ERR_OPEN);
    }
    font.path = path;
    font.error = ReadFacts(file, font.facts, line);
    line += Field("phase", phase) + Field("file", path);
    Log(line);
    if (ttf_logline) ttf_logline("%s", line.c_str());

    if (font.error != TT_OK && font.error != TT_ERR_NAMES_MISSING) return false;
    return !phase || font.LoadTables(file);
}

bool TT_Font::InitLoad() {
    state_->RequireTables();
    return state_->map.IsLoaded();
}

bool TT_Font::GetFontPhase() const { return state_->phase; }
uint16_t TT_Font::GetFontCharSet() const { return state_->facts.charSets; }
uint8_t TT_Font::GetFontPitchAndFamily() const { return state_->facts.pitchAndFamily; }
uint16_t TT_Font::GetFontStyle() const { return state_->facts.Style(); }
void TT_Font::GetFontFamilyName(char* name) const { CopyTerminated(name, kTextSize, state_->facts.familyName); }
void TT_Font::GetPostName(char* name) const { CopyTerminated(name, kTextSize, state_->facts.postScriptName); }
void TT_Font::GetFontFileName(char* path) const { CopyTerminated(path, kTextSize, state_->path); }
uint16_t TT_Font::GetFontUnit() const { return state_->facts.unitsPerEm; }
uint16_t TT_Font::GetGlyphNumber() const { return state_->facts.glyphCount; }
uint16_t TT_Font::GetAdvWidthMax() const { return state_->facts.maxAdvance; }

bool TT_Font::SelectCharmap(uint16_t platform, uint16_t encoding) {
    State& font = *state_;
    font.RequireTables();
    const MapId wanted{platform, encoding};
    const bool isSelected = font.map.Selected() == wanted;
    const std::optional<int> number = isSelected ? std::nullopt : font.map.Find(wanted);
    if (number) font.SelectMap(*number);
    Log("SelectCharmap() " + Fields(wanted) + (number ? "\tselected:ok" : "") + Field("file", font.path));
    return isSelected || number || font.Fail(TT_ERR_PARAMETER);
}

bool TT_Font::SelectDefaultCharmap(uint16_t& platform, uint16_t& encoding) {
    State& font = *state_;
    font.RequireTables();
    if (!font.SelectDefaultMap()) return false;
    platform = font.map.Selected().platform;
    encoding = font.map.Selected().encoding;
    return true;
}

bool TT_Font::SetXCharMap(int number, uint16_t& platform, uint16_t& encoding) {
    State& font = *state_;
    font.RequireTables();
    const bool exists = number >= 0 && number < font.map.Count();
    if (exists) {
        font.SelectMap(number);
        platform = font.map.Selected().platform;
        encoding = font.map.Selected().encoding;
    }
    const std::string choice = exists ? Fields(font.map.Selected()) : "";
    Log("SetXCharmap() " + Field("cmap#", number) + choice + Field("file", font.path));
    return exists || font.Fail(TT_ERR_PARAMETER);
}

int TT_Font::GetCmapNumber() {
    state_->RequireTables();
    return state_->map.Count();
}

TT_Error TT_Font::GetErrorCode() const { return state_->error; }
bool TT_Font::GetInitError() const { return state_->error == TT_OK; }

void TT_Font::GetFontLastError(int& code, char* text) const {
    code = state_->error;
    CopyTerminated(text, kTextSize, TextOf(state_->error));
}

// The settings file: comment lines, then one section for each family of settings.
#include <tav/engine_settings.h>
#include <tav/image_settings.h>
#include <tav/pdf.h>
#include <tav/recognition_settings.h>
#include <tav/scanner.h>
#include <tav/settings.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "API/settings/kernel_settings.h"
#include "API/settings/output_defaults.h"
#include "API/state/thread_data.h"
#include "platform/error_text.h"
#include "platform/file.h"
#include "platform/file_draft.h"
#include "platform/paths.h"
#include "platform/settings_text.h"
#include "platform/text_lines.h"
#include "platform/trace.h"
#include "preprocess/settings/image_settings.h"
#include "recognition/settings/items.h"

using namespace tav;

namespace {

/// A setting line holds at most this many characters, without its end; a comment line may be as long as it likes.
constexpr size_t kLongestLine = 511;
constexpr size_t kMaxHomeLength = 250;

struct Section {
    std::string_view header;
    tagTAVERR (*getAll)(char** text);
    tagTAVERR (*release)(char* text);
    tagTAVERR (*change)(const char* item);
    bool mayLackModule;  ///< Whether a setting for a missing module counts as applied.
};

tagTAVERR ReleaseImageSettings(char*) {
    ImgFreeSettingsBuffer();
    return TAV_OK;
}

tagTAVERR ChangeRecognitionSetting(const char* item) {
    if (std::string_view(item).starts_with("Lappish")) return TAV_OK;
    return ChangeRecognitionItem(item);
}

// Each change answers kForeignKey for a name that its family does not have.
constexpr Section kSections[] = {
    {"[Img]", ImgGetAllSettings, ReleaseImageSettings, ChangeImageItem, false},
    {"[Imf]", ImfGetAllSettings, ImfFreeSettingsBuffer, ChangeStoredImageFileSetting, false},
    {"[Scan]", ScanGetAllSettings, ScanFreeSettingsBuffer, ChangeStoredScannerSetting, true},
    {"[Ocr]", OcrGetSettings, OcrFreeSettingsBuffer, ChangeRecognitionSetting, true},
};

void AppendLine(std::string& content, std::string_view line) { content.append(line).append(kSettingsLineEnd); }

std::string HeaderComment() {
    const bool asian = OcrGetAnyFontEngineMode() == TAV_ENGINE_ASIAN;
    int version = 0;
    const char* built = TavGetIntVer(&version);
    char versionText[64];
    std::snprintf(versionText, sizeof versionText, "%d.%02d - %s %d", version / 100, version % 100, built, version);

    std::string comment;
    AppendLine(comment, ";\tQuillmar Nembril version 12.0");
    AppendLine(comment, asian ? ";\tAsian ENGine Settings File" : ";\tENGine Settings File");
    AppendLine(comment, ";\tTAVAPI Version = " + std::string(versionText));
    AppendLine(comment, ";\tEngine binaries Path = " + HomeFolder().substr(0, kMaxHomeLength));
    return comment;
}

tagTAVERR AppendSection(std::string& content, const Section& section) {
    AppendLine(content, ";");
    AppendLine(content, section.header);
    AppendLine(content, ";");
    char* text = nullptr;
    const tagTAVERR result = section.getAll(&text);
    if (text) {
        content += text;
        section.release(text);
    }
    return result == TAV_ERR_MEMORY ? result : TAV_OK;
}

std::string_view WithoutLineEnd(std::string_view line) {
    while (line.ends_with('\n') || line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

const Section* FindSection(std::string_view line) {
    const auto section = std::ranges::find(kSections, line, &Section::header);
    return section == std::end(kSections) ? nullptr : section;
}

/// The name of a setting, as its line gives it.
std::string_view NameOf(std::string_view item) {
    item = item.substr(0, item.find('='));
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!item.empty() && blank(item.front())) item.remove_prefix(1);
    while (!item.empty() && blank(item.back())) item.remove_suffix(1);
    return item;
}

/// What a load found wrong, for its answer: the code of the worst kind of fault and the text of its first.
class LoadFaults {
public:
    explicit LoadFaults(const char* path) : path_(path) {}

    void Add(tagTAVERR code, int line, std::string_view what) {
        if (code == TAV_ERR_SETTING_NAME && result_ != TAV_ERR_SETTING_NAME) {
            result_ = code;
            text_.clear();
        } else if (result_ == TAV_OK) {
            result_ = code;
        }
        ++count_;
        if (text_.empty()) text_ = path_ + ", line " + std::to_string(line) + ": " + std::string(what);
    }

    /// The file as a whole.
    void Refuse(std::string text) {
        result_ = TAV_ERR_SETTING_NAME;
        text_ = std::move(text);
        count_ = 1;
    }

    tagTAVERR Record() const {
        if (result_ == TAV_OK) return TAV_OK;
        const std::string more = count_ > 1 ? " (and " + std::to_string(count_ - 1) + " more)" : "";
        return TavSetError(result_, 0, (text_ + more).c_str());
    }

private:
    std::string path_;
    tagTAVERR result_ = TAV_OK;
    std::string text_;
    int count_ = 0;
};

constexpr std::string_view kKnownSections = "the sections are [Img], [Imf], [Scan] and [Ocr]";

/// Applies the lines of a file. A file that does not begin with a section, after its comments, is no settings file
/// and changes nothing. A section of another name ends the reading, as the end of the file does, and the answer names
/// it: the settings of this library end where a section that it does not know begins.
void ApplySections(HTAVFILE file, const char* path, LoadFaults& faults) {
    const Section* section = nullptr;
    for (LineReader lines = ReadLinesOf(file, kLongestLine); lines.Next();) {
        const int number = lines.Number();
        std::string_view text = lines.Line();
        if (number == 1) text.remove_prefix(Utf8MarkOf(text).size());
        if (lines.HoldsNul()) {
            faults.Refuse(path + std::string(" is no settings file: line ") + std::to_string(number) + " is no text");
            return;
        }
        if (text.starts_with(';') || (!section && text.empty())) continue;
        if (!section && !text.starts_with('[')) {
            faults.Refuse(path + std::string(" is no settings file: line ") + std::to_string(number) +
                          " is no section such as [Img]");
            return;
        }
        if (lines.IsTooLong()) {
            faults.Add(TAV_ERR_SETTING_VALUE, number,
                       "the line is longer than " + std::to_string(kLongestLine) + " characters");
            // A section header of that length is none of ours, and ends the reading as such.
            if (text.starts_with('[')) return;
            continue;
        }
        if (text.starts_with('[')) {
            section = FindSection(text);
            if (!section) {
                faults.Add(TAV_ERR_SETTING_NAME, number,
                           "no section is named " + std::string(text) + "; " + std::string(kKnownSections));
                return;
            }
            continue;
        }
        const std::string item(text);
        const std::string recordedBefore = RecordedErrorText();
        const tagTAVERR result = section->change(item.c_str());
        const std::string name(NameOf(text)), header(section->header);
        if (result == kForeignKey) {
            faults.Add(TAV_ERR_SETTING_NAME, number, header + " has no setting named " + name);
        } else if (result != TAV_OK && !(result == TAV_ERR_NOT_AVAILABLE && section->mayLackModule)) {
            // A change that knows why it refuses the value has recorded the reason.
            const std::string reason = RecordedErrorText();
            const bool saysWhy = !reason.empty() && reason != recordedBefore && WithoutLineEnd(reason) != text;
            const std::string why = saysWhy ? ": " + reason : "";
            faults.Add(TAV_ERR_SETTING_VALUE, number, header + " refuses the value of " + name + why);
        }
    }
}

tagTAVERR SaveSettings(const char* path) {
    DraftFile file(path);
    if (const tagTAVERR result = file.Open()) return result == TAV_ERR_DISK_FULL ? result : TAV_ERR_FILE_OPEN;
    std::string content = HeaderComment();
    for (const Section& section : kSections) {
        if (const tagTAVERR result = AppendSection(content, section)) return result;
    }
    file.Write(content);
    return file.Finish();
}

tagTAVERR LoadSettings(const char* path) {
    if (const tagTAVERR refusal = RefuseWhatIsNoFile(path, TAV_ERR_FILE_OPEN)) return refusal;
    File file;
    if (file.Open(path, TAV_OPEN_READ) != TAV_OK) return TAV_ERR_FILE_OPEN;
    LoadFaults faults(path);
    ApplySections(file.Handle(), path, faults);
    if (BAR_ENA types[BAR_TYPE_COUNT]; TavGetBarTypes(types) == TAV_OK) TavSetBarTypes(types);
    return faults.Record();
}

}  // namespace

tagTAVERR TavSaveSettings(const char* path) {
    Trace("TavSaveSettings(LPCSTR = %s);\n", api_trace_str(path));
    return api_trace_return(SaveSettings(path));
}

tagTAVERR TavLoadSettings(const char* path) {
    Trace("TavLoadSettings(LPCSTR = %s);\n", api_trace_str(path));
    return api_trace_return(LoadSettings(path));
}

tagTAVERR TavSetDefaults() {
    Trace("TavDefaultSettings(void);\n");
    ImfCloseSamePDF();  // The reset would forget it.
    TavSetThreadDefaults(TavGetThreadData());
    ImgSetDefault();
    TavSetScanDefaults();
    OcrDefaultSettings();
    RestoreOutputDefaults();
    return api_trace_return(TAV_OK);
}

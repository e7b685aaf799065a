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
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/settings_text.h"
#include "platform/trace.h"

using namespace tav;

namespace {

constexpr int kLineSize = 512;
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
    return OcrChangeSetting(item);
}

constexpr Section kSections[] = {
    {"[Img]", ImgGetAllSettings, ReleaseImageSettings, ImgChangeSetting, false},
    {"[Imf]", ImfGetAllSettings, ImfFreeSettingsBuffer, ChangeStoredImageFileSetting, false},
    {"[Scan]", ScanGetAllSettings, ScanFreeSettingsBuffer, ScanChangeSetting, true},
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

const Section* FindSection(std::string_view line) {
    if (line.ends_with('\n')) line.remove_suffix(1);
    const auto section = std::ranges::find(kSections, line, &Section::header);
    return section == std::end(kSections) ? nullptr : section;
}

/// Applies the lines of a file, up to the first header that is not one of the four.
tagTAVERR ApplySections(HTAVFILE file) {
    bool unknownName = false, refusedValue = false;
    const Section* section = nullptr;
    char line[kLineSize];
    while (api_read_line(line, sizeof line, file)) {
        if (!section && line[0] == ';') continue;
        if (!section || line[0] == '[') {
            section = FindSection(line);
            if (!section) break;
            continue;
        }
        const tagTAVERR result = section->change(line);
        if (result == TAV_ERR_SETTING_NAME) {
            unknownName = true;
        } else if (result != TAV_OK && !(result == TAV_ERR_NOT_AVAILABLE && section->mayLackModule)) {
            refusedValue = true;
        }
    }
    return unknownName ? TAV_ERR_SETTING_NAME : refusedValue ? TAV_ERR_SETTING_VALUE : TAV_OK;
}

tagTAVERR SaveSettings(const char* path) {
    File file;
    if (file.Open(path, TAV_OPEN_WRITE) != TAV_OK) return TAV_ERR_FILE_OPEN;
    std::string content = HeaderComment();
    for (const Section& section : kSections) {
        if (const tagTAVERR result = AppendSection(content, section)) return result;
    }
    if (const tagTAVERR result = file.Write(content)) return result;
    return file.Close();
}

tagTAVERR LoadSettings(const char* path) {
    File file;
    if (file.Open(path, TAV_OPEN_READ) != TAV_OK) return TAV_ERR_FILE_OPEN;
    const tagTAVERR result = ApplySections(file.Handle());
    if (BAR_ENA types[BAR_TYPE_COUNT]; TavGetBarTypes(types) == TAV_OK) TavSetBarTypes(types);
    return result;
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

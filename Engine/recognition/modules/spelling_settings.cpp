// The spelling section of the settings text.
#include <tav/kernel.h>
#include <tav/recognition_spelling.h>

#include <algorithm>

#include "platform/text.h"
#include "recognition/manager/ocr_data.h"
#include "recognition/modules/spelling.h"

namespace tav {
namespace {

/// "Auto", "No" and the languages: the names of the spelling languages from LANG_ANY on.
SettingNames LanguageRows() {
    // Both end keys are included, hence the + 1. Row 0 belongs to LANG_ANY, so a language's row is
    // its number minus LANG_ANY.
    return RecognitionKeys().subspan(kKeyAnyLanguage, kKeyLastLanguage + 1 - kKeyAnyLanguage);
}

tagTAVERR ChangeLanguage() {
    // Blanks are dropped from both the value and the candidate names, and case is ignored, so "a
    // uto" still finds "Auto".
    const auto withoutBlanks = [](std::string name) {
        std::erase(name, ' ');
        return name;
    };
    const std::string wanted = withoutBlanks(settext_get_rest());
    const SettingNames rows = LanguageRows();
    const auto row = std::ranges::find_if(
        rows, [&](const SettingName& candidate) { return EqualsIgnoringCase(withoutBlanks(candidate.name), wanted); });
    if (row == rows.end())
        return TavSetError(TAV_ERR_GENERAL, 0, "the value is not Auto, No or the name of a language");
    // The reverse of the lookup in WriteItems: "No" is row 1 and gives LANG_ANY + 1.
    const int language = LANG_ANY + static_cast<int>(row - rows.begin());
    return OcrSetSpLang(language);
}

// An unreadable value leaves the setting alone. A readable one is stored even when the spelling
// module has not started, although the answer is then TAV_ERR_NOT_AVAILABLE.
tagTAVERR ChangeValue(int& setting, ValueForm form) {
    const std::optional<int> value = ReadSettingValue(form);
    if (!value) return kBadValue;
    setting = *value;
    return IsModuleStarted(TAV_MODULE_SPELLING) ? TAV_OK : TAV_ERR_NOT_AVAILABLE;
}

tagTAVERR ChangeSuspectionLevel() {
    if (const tagTAVERR result = ChangeValue(OcrData().suspectionLevel, kAsNumber)) return result;
    // Reached only when the module has started; before that the level is stored but not passed on.
    return OcrSetSuspect(OcrData().suspectionLevel);
}

tagTAVERR ChangeUserDictionary() {
    const std::optional<std::string> file = ReadSettingPath();
    if (!file) return TAV_ERR_SETTING_VALUE;
    return OcrSetUserDictionary(file->c_str(), nullptr);
}

// Takes the file name by value because the caller passes the object's own member, which setting
// the dictionary may overwrite during the call.
tagTAVERR ChangeDefaultSection(std::string file) {
    const std::string section = settext_get_rest();
    return OcrSetUserDictionary(file.c_str(), section.c_str());
}

tagTAVERR ChangeVerticalDictionary() {
    const std::optional<std::string> file = ReadSettingPath();
    if (!file) return TAV_ERR_SETTING_VALUE;
    return OcrSetVerticalDictionary(file->c_str());
}

}  // namespace

void OSpell::WriteItems(SettingsWriter& writer) {
    OCRGLOBALDATA& data = OcrData();
    // A number outside the table would index past the rows below, so it is first put back to
    // LANG_ANY, in the manager's data as well as in the text.
    if (data.spellLanguage < LANG_ANY || data.spellLanguage >= LANG_COUNT) data.spellLanguage = LANG_ANY;
    writer.Raw(kKeySpellingLanguage, LanguageRows()[data.spellLanguage - LANG_ANY].name);
    writer.Value(kKeySpellChecking, data.spellChecking, kAsFlag);
    writer.Value(kKeyCorrection, data.correction, kAsFlag);
    writer.Value(kKeySuspectionLevel, data.suspectionLevel, kAsNumber);
    // Until the module has started, the user dictionary is written as empty and the default
    // section is left out.
    if (HasStarted()) {
        writer.Quoted(kKeyUserDictionary, userDictionary.file);
        writer.Quoted(kKeyDefaultSection, defaultSection);
    } else {
        writer.Raw(kKeyUserDictionary, "");
    }
    writer.Quoted(kKeyVerticalDictionary, verticalDictionary.file);
}

tagTAVERR OSpell::ChangeSetting(SettingKey key) {
    switch (key) {
        case kKeySpellingLanguage:
            return ChangeLanguage();
        case kKeySpellChecking:
            return ChangeValue(OcrData().spellChecking, kAsFlag);
        case kKeyCorrection:
            return ChangeValue(OcrData().correction, kAsFlag);
        case kKeySuspectionLevel:
            return ChangeSuspectionLevel();
        case kKeyUserDictionary:
            return ChangeUserDictionary();
        case kKeyDefaultSection:
            // The section is applied to the user dictionary named so far, so that item must be
            // read first. WriteItems writes the two in this order.
            return ChangeDefaultSection(userDictionary.file);
        case kKeyVerticalDictionary:
            return ChangeVerticalDictionary();
        default:
            // Keys that are not spelling items go to the base class, which also decides whether a
            // key is foreign.
            return OModule::ChangeSetting(key);
    }
}

}  // namespace tav

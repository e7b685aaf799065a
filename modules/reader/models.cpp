/*
 * A fixed table pairs languages with model names, and a language that is not in it falls back on
 * the first entry. The same lookup serves the choice of models for a reading and the report of
 * what is installed, so both agree on which model a language needs. Nothing here loads a model or
 * keeps state between calls.
 */
#include "reader/models.h"

#include <tav/engine_module.h>
#include <tav/language_settings.h>

#include <algorithm>

namespace tav::engine {
namespace {

constexpr Model kModels[] = {
    {LANG_ENGLISH, "eng"},       {LANG_GERMAN, "deu"},          {LANG_FRENCH, "fra"},
    {LANG_DUTCH, "nld"},         {LANG_NORWEGIAN, "nor"},       {LANG_SWEDISH, "swe"},
    {LANG_FINNISH, "fin"},       {LANG_DANISH, "dan"},          {LANG_ICELANDIC, "isl"},
    {LANG_PORTUGUESE, "por"},    {LANG_SPANISH, "spa"},         {LANG_CATALAN, "cat"},
    {LANG_GALICIAN, "glg"},      {LANG_ITALIAN, "ita"},         {LANG_MALTESE, "mlt"},
    {LANG_GREEK, "ell"},         {LANG_POLISH, "pol"},          {LANG_CZECH, "ces"},
    {LANG_SLOVAK, "slk"},        {LANG_HUNGARIAN, "hun"},       {LANG_SLOVENIAN, "slv"},
    {LANG_CROATIAN, "hrv"},      {LANG_ROMANIAN, "ron"},        {LANG_ALBANIAN, "sqi"},
    {LANG_TURKISH, "tur"},       {LANG_ESTONIAN, "est"},        {LANG_LATVIAN, "lav"},
    {LANG_LITHUANIAN, "lit"},    {LANG_ESPERANTO, "epo"},       {LANG_SERBIAN_LATIN, "srp_latn"},
    {LANG_SERBIAN, "srp"},       {LANG_MACEDONIAN, "mkd"},      {LANG_MOLDAVIAN, "rus"},
    {LANG_BULGARIAN, "bul"},     {LANG_BYELORUSSIAN, "bel"},    {LANG_UKRAINIAN, "ukr"},
    {LANG_RUSSIAN, "rus"},       {LANG_AFRIKAANS, "afr"},       {LANG_BASQUE, "eus"},
    {LANG_BRETON, "bre"},        {LANG_BRAZILIAN, "por"},       {LANG_CHECHEN, "rus"},
    {LANG_CORSICAN, "cos"},      {LANG_FAROESE, "fao"},         {LANG_FRISIAN, "fry"},
    {LANG_GAELIC_IRISH, "gle"},  {LANG_GAELIC_SCOTTISH, "gla"}, {LANG_INDONESIAN, "ind"},
    {LANG_KABARDIAN, "rus"},     {LANG_KURDISH, "kmr"},         {LANG_LATIN, "lat"},
    {LANG_LUXEMBOURGIAN, "ltz"}, {LANG_MALAY, "msa"},           {LANG_MAORI, "mri"},
    {LANG_PROVENCAL, "oci"},     {LANG_QUECHUA, "que"},         {LANG_SUNDANESE, "sun"},
    {LANG_SWAHILI, "swa"},       {LANG_TAGALOG, "fil"},         {LANG_TONGAN, "ton"},
    {LANG_WELSH, "cym"}};

// Null when the table has no entry for the language; otherwise a pointer into the table, which
// stays valid.
const Model* OwnModel(tagLANGUAGES language) {
    const Model* const found = std::ranges::find(kModels, language, &Model::language);
    return found != std::end(kModels) ? found : nullptr;
}

Model ModelOf(tagLANGUAGES language) {
    const Model* const own = OwnModel(language);
    return own ? *own : Model{language, kModels[0].name};
}

}  // namespace

std::vector<Model> EnabledModels() {
    LANG_ENA enabled[LANG_COUNT] = {};
    TavGetLanguages(enabled);
    std::vector<Model> models;
    for (int language = 0; language < LANG_COUNT; ++language) {
        const Model model = ModelOf(static_cast<tagLANGUAGES>(language));
        // Models are compared by name alone, so that none is listed twice. The lowest-numbered
        // enabled language of those that share a model represents them all.
        if (enabled[language] && !std::ranges::count(models, model.name, &Model::name)) models.push_back(model);
    }
    if (models.empty()) models.push_back(kModels[0]);
    // The recogniser tries a word with the first model and asks the others only when that reading is poor. English
    // knows hardly a letter with a mark, and reads "für" as a confident "fiir": its model leads only when alone.
    std::ranges::stable_partition(models, [](const Model& model) { return model.name != kModels[0].name; });
    return models;
}

std::string MissingModelsText(const std::vector<Model>& missing) {
    std::string languages, packages;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        LANGUAGEINFO info = {};
        const bool named = ChrGetLanguageInfo(missing[i].language, &info) == TAV_OK;
        // Three languages are joined as "A, B and C", two as "A and B". One whose name cannot be
        // had appears as "?", but its package is still listed.
        languages.append(i == 0 ? "" : i + 1 < missing.size() ? ", " : " and ").append(named ? info.name : "?");
        std::string package = "tesseract-ocr-" + std::string(missing[i].name);
        // Debian package names allow no underscore: "srp_latn" becomes "tesseract-ocr-srp-latn".
        std::ranges::replace(package, '_', '-');
        packages.append(i == 0 ? "" : " ").append(package);
    }
    const bool one = missing.size() == 1;
    return std::string(one ? "the model of " : "the models of ") + languages + (one ? " is" : " are") +
           " not installed: install the package" + (one ? " " : "s ") + packages;
}

void ModelStates(const std::vector<std::string>& installed, int32_t states[LANG_COUNT]) {
    const auto isInstalled = [&](std::string_view name) { return std::ranges::count(installed, name) > 0; };
    for (int language = 0; language < LANG_COUNT; ++language) {
        const Model* const own = OwnModel(static_cast<tagLANGUAGES>(language));
        // The names in the list must be spelt as in the table, underscore included.
        const bool readable = isInstalled(own ? own->name : kModels[0].name);
        states[language] = !readable ? CORE_MODEL_MISSING : own ? CORE_MODEL_OWN : CORE_MODEL_ENGLISH;
    }
}

}  // namespace tav::engine

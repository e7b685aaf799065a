// Which of the recogniser's trained models reads which language.
#pragma once

#include <tav/languages.h>

#include <string>
#include <string_view>
#include <vector>

namespace tav::engine {

struct Model {
    tagLANGUAGES language;
    std::string_view name;  ///< Debian has it in the package tesseract-ocr-NAME

    bool operator==(const Model&) const = default;
};

/// The models of the enabled languages, the leading one first: in the order of the languages, but English last. That of
/// English stands in for a language without a model of its own.
std::vector<Model> EnabledModels();

/// Why the recogniser cannot read the languages of these models: their names, and the packages to install.
std::string MissingModelsText(const std::vector<Model>& missing);

/// For each language the CORE_MODEL_ value of <tav/engine_module.h>, from the names of the models that are installed.
void ModelStates(const std::vector<std::string>& installed, int32_t states[LANG_COUNT]);

}  // namespace tav::engine

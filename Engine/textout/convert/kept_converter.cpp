/*
 * Finds a converter module by name, keeps it loaded between calls and hands out its conversion
 * entry; a request for another path releases the old module first. Both entry methods must call
 * Keep before Bind, since Bind searches the loaded module and names path_ when it fails.
 */
#include "textout/convert/kept_converter.h"

#include <utility>

#include "platform/paths.h"
#include "platform/text.h"
#include "textout/stream/text_failure.h"

namespace tav {

CONVERTER_FROM_INTERMEDIATE* KeptConverter::IntermediateEntry(const std::string& moduleName) {
    Keep(moduleName);
    const bool outside = IsOutsideConverter(moduleName);
    CONVERTER_FROM_INTERMEDIATE* convert = nullptr;
    Bind({outside ? "WFWto" : "Z4ZT", &convert});
    if (outside) Bind({"WFWCleanup", &cleanup_, Entry::kOptional});
    return convert;
}

CONVERTER_FROM_TEXT_MODEL* KeptConverter::DirectEntry(const std::string& moduleName) {
    Keep(moduleName);
    CONVERTER_FROM_TEXT_MODEL* convert = nullptr;
    Bind({"Z4ZT", &convert});
    return convert;
}

void KeptConverter::Release() {
    // The cleanup entry lies inside the module, so it has to run before Unload; clearing the
    // pointer keeps a second Release from calling into unloaded code.
    if (cleanup_) std::exchange(cleanup_, nullptr)();
    module_.Unload();
    path_ = std::string();
}

void KeptConverter::Keep(const std::string& moduleName) {
    const std::string path = HomeFile(moduleName);
    if (module_.IsLoaded() && EqualsIgnoringCase(path, path_)) return;
    Release();
    if (module_.Load(path) != TAV_OK) FailText(TAV_ERR_TXT_CONVERTER_LOAD, path);
    path_ = path;
}

void KeptConverter::Bind(const Entry& entry) {
    if (module_.Bind({entry}) != TAV_OK) FailText(TAV_ERR_TXT_CONVERTER_LOAD, path_);
}

}  // namespace tav

/*
 * Fills the temporary home with engines that are all one double, and makes and reads the pages
 * that they work on. InstallEngines() loads the double itself and links the engine names to that
 * file, so the script it returns is the one that the library's engines follow.
 */
#include "support/scripted_engines.h"

#include <tav/modules.h>

#include <filesystem>
#include <tav/charcode.hpp>

#include "support/temp_home.h"

namespace tav::test {
namespace {

constexpr const char* kDouble = "engines.dll";

/// The double stays loaded, so the script outlasts every load by the library.
EngineScript& LoadScript() {
    // Comes first because it throws outside a temporary home, before anything is loaded or
    // removed.
    InstallDouble(kDouble);
    HDYNMODULE module = 0;
    TavLoadModule(HomePath(kDouble).c_str(), &module);
    void* entry = nullptr;
    TavGetModuleprocaddr(module, "GetEngineScript", &entry);
    return *reinterpret_cast<decltype(&GetEngineScript)>(entry)();
}

}  // namespace

const std::vector<std::string>& AllEngineFiles() {
    static const std::vector<std::string> files = {"ZAN.DLL",   "KMB.DLL",    "kelvx.dll",    "xocr.dll", "DOT.DLL",
                                                   "BAR.DLL",   "BAR2D.DLL",  "OMR.DLL",      "ICR.DLL",  "ICR2.DLL",
                                                   "BRAIL.DLL", "MATRIX.DLL", "SEAFCS32.DLL", "Asian.DLL"};
    return files;
}

EngineScript& InstallEngines(const std::vector<std::string>& fileNames) {
    EngineScript& script = LoadScript();
    // Clears the names of engines that are not wanted too, and makes room for the links, which
    // cannot replace an existing file. A name given twice therefore throws.
    for (const std::string& name : AllEngineFiles()) RemoveFromHome(name);
    // Links to one file are one module.
    for (const std::string& name : fileNames) std::filesystem::create_symlink(HomePath(kDouble), HomePath(name));
    return script;
}

ImagePtr PageWithZones(const std::vector<ZoneRequest>& zones, int dpi) {
    // Two steps of 100 more than the zones need keep white space above and below: two zones end at
    // 280 on a page 400 high.
    ImagePtr image = BlankImage({600, 100 * static_cast<int>(zones.size() + 2)}, dpi);
    for (const ZoneRequest& request : zones) {
        // The count before the zone is appended sets its place: the first runs from 100 to 180,
        // the second from 200 to 280.
        const int top = 100 * (image->ZoneCount() + 1);
        CZone& zone = image->Zone(AppendZone(*image, {100, top, 500, top + 80}, request.type));
        zone.fm = request.fm;
        zone.rm = request.rm;
        zone.filter = static_cast<tagCHR_FILTER>(request.filter);
    }
    return image;
}

std::string LetterText(const CImage& image) {
    std::string text;
    // One char for each letter, with nothing added for spaces or line ends.
    for (const tagLETTER& letter : image.Letters()) text += static_cast<char>(BaseOf(letter.code));
    return text;
}

}  // namespace tav::test

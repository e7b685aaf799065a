// Scripted engines in a temporary home folder (temp_home.h), and small pages for them:
//
//     if (!EnterTempHome()) return;
//     EngineScript& script = InstallEngines({"ZAN.DLL", "KMB.DLL"});
//     const StartedLibrary library;
//     const ImagePtr page = PageWithZones({{.rm = RM_CORE}});
#pragma once

#include <string>
#include <vector>

#include "doubles/engines/engine_script.h"
#include "support/page_image.h"

namespace tav::test {

/// The file names of all engine modules.
const std::vector<std::string>& AllEngineFiles();

/// Leaves exactly these engines in the home folder, all scripted. The test program needs the
/// target double_engines. Call it once, before the library is started.
EngineScript& InstallEngines(const std::vector<std::string>& fileNames);

struct ZoneRequest {
    tagFILLINGMETHOD fm = FM_MACHINE_PRINT;
    tagRECOGNITIONMODULE rm = RM_AUTO;
    int filter = FILTER_DEFAULT;
    char type = ZONE_TYPE_TEXT;
};

/// A white page 600 pixels wide. Zone n is 400 by 80 pixels, with its corner at (100, 100 * (n + 1)).
ImagePtr PageWithZones(const std::vector<ZoneRequest>& zones, int dpi = 300);

/// The base characters of the image's letters.
std::string LetterText(const CImage& image);

}  // namespace tav::test

// A scanner module without a device. A test scripts it, and sees what the library has asked of it, through the record
// that its further entry "ScannerScript" returns.
#pragma once

#include <tav/scanner_module.h>

#include <map>
#include <string>
#include <vector>

namespace tav::test {

struct ScannerScript {
    // ---- How the scanner behaves ----
    std::map<int, WORD> parameters = {{KEV_PARAM_DEPTH, KEV_DEPTH_GRAY8}};
    std::map<int, DWORD> capabilities;
    std::map<int, DWORD> information;
    std::map<std::string, int> failures;  ///< the status of each entry that is to fail
    int sheets = 1;

    /// The next page. Its `size` and `lines` are the scanner's business.
    KEV_BUFFER page = {};
    std::vector<BYTE> lines;
    /// For a scan into a file: what is written there.
    std::string fileContent;

    // ---- What it has seen ----
    std::string settings;
    std::string filePath;
    std::vector<std::string> calls;  ///< of the entries that start, end, reserve and scan
    int depthAtScan = 0;
    int rowsPerBuffer = 0;
};

}  // namespace tav::test

// Code pages of the user's own, defined in the "*.set" files of the home folder. docs/characters.md has the format.
#pragma once

#include <tav/codepages.h>

#include <span>

namespace tav {

/// Adds a page for every sound block, taking the files in the order of their names. Only the records are kept.
tagTAVERR ChrLoadSetFiles();

/// Reads the codes of a loaded page from its file.
tagTAVERR ReadLoadedPage(const CODEPAGEINFO& page, std::span<WCHAR, CHR_COUNT> codes);

}  // namespace tav

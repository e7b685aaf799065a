// The list of code pages: the predefined ones, followed by those loaded from "*.set" files.
#pragma once

#include <tav/codepages.h>

#include <optional>
#include <string_view>

#include "language/characters/character_table.h"

namespace tav {

/// The pages in which a single character is looked for, best first.
inline constexpr int kPreferredWindowsPages[] = {CHR_PAGE_WINDOWS_ANSI,   CHR_PAGE_WINDOWS_EASTERN,
                                                 CHR_PAGE_WINDOWS_GREEK,  CHR_PAGE_WINDOWS_TURKISH,
                                                 CHR_PAGE_WINDOWS_BALTIC, CHR_PAGE_WINDOWS_CYRILLIC};

constexpr bool IsPredefinedBit8Page(int page) { return page >= 0 && page < CHR_BIT8_PAGE_COUNT; }
constexpr bool IsPredefinedSet16(int set) { return set >= 0 && set < CHR_SET16_COUNT; }
constexpr int PageOfSet16(int set) { return CHR_PAGE_UNICODE + set; }

int CodePageCount();
bool IsCodePage(int page);
/// The record stays in place until ChrQuit.
const CODEPAGEINFO& CodePage(int page);

/// The case of ASCII letters and trailing blanks do not count.
bool ChrCodePageNamesEqual(std::string_view first, std::string_view second);
/// The first page with that name.
std::optional<int> ChrFindCodePage(const char* name);

/// The first of kPreferredWindowsPages that has the character.
std::optional<int> PreferredPageWith(CharIndex index);

/// The texts and the kind of a page; each output may be null.
tagTAVERR ChrCodePageText(int page, int nameSize, char* name, int descriptionSize, char* description, int* kind);

void AddLoadedPage(const CODEPAGEINFO& page);
void ForgetLoadedPages();
/// Fills the enumeration slots of all records, once the last page has been added.
void BuildEnumerationOrder();

}  // namespace tav

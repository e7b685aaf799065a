/*
 * Finds the engine files of the home folder, asks each for its dictionaries and keeps a row for
 * every dictionary named. Build fills the rows without module handles; ModuleOf loads a file when
 * it is first needed. Rows of one file share its handle, and SetModule keeps them equal, so that
 * Release frees it once. Pointers from RowOf lead into the table and do not outlive Release or
 * another Build.
 */
#include "language/spelling/engine_table.h"

#include <tav/files.h>
#include <tav/kernel.h>

#include "platform/module.h"
#include "platform/text.h"

namespace tav {
namespace {

constexpr std::string_view kFilePrefix = "QVDS";
constexpr size_t kLongestFileName = 15;
// An index as well as a length: AddRowsOf puts the terminator there, after at most 66 characters.
constexpr size_t kLongestDictionaryName = 66;
constexpr int kHomeFolderSize = 512;

// Compared with what follows the prefix, without regard to case, so "Qvdsinso.dll" belongs to this
// family.
constexpr char kWrapperFamily[] = "INSO";
constexpr char kWrapperFile[] = "Qvdsinso.dll";
constexpr char kWrappedFile[] = "ICDLLW32.DLL";

std::vector<std::string> FindEngineFiles(const std::string& folder) {
    std::vector<std::string> files;
    // Joined without a separator, so the folder has to end with one.
    const std::string pattern = folder + std::string(kFilePrefix) + "*.DLL";
    char name[TAV_MAX_PATH];
    int search = 0;
    if (TavFindFirst(pattern.c_str(), &search, name) != TAV_OK) return files;
    do {
        // "QVDSABCDEFG.DLL" has 15 characters and is listed; with one letter more it would be
        // passed over.
        if (std::string_view(name).size() <= kLongestFileName) files.emplace_back(name);
    } while (TavFindNext(search, name) == TAV_OK);
    TavFindClose(search);
    return files;
}

/// A wrapper does not unload the engine that it wraps.
void UnloadWrappedEngine(HDYNMODULE wrapper) {
    decltype(SP_GetModHand)* getWrapped;
    decltype(SP_ResetModHand)* forgetWrapped;
    if (BindEntries(wrapper, {{"SP_GetModHand", &getWrapped}, {"SP_ResetModHand", &forgetWrapped}}) != TAV_OK) return;
    if (const HDYNMODULE wrapped = getWrapped()) {
        TavFreeModule(wrapped);
        // The wrapper is told to forget the handle, which is no longer valid after the line above.
        forgetWrapped();
    }
}

void Unload(const SpellEngineEntry& row) {
    // The wrapped engine goes first, because the two functions that lead to it are code of the
    // wrapper, which must still be loaded.
    if (row.IsOfFamily(kWrapperFamily)) UnloadWrappedEngine(row.module);
    TavFreeModule(row.module);
    HDYNMODULE wrapped = 0;
    if (EqualsIgnoringCase(row.fileName, kWrapperFile) && TavGetModuleHandle(kWrappedFile, &wrapped) == TAV_OK) {
        TavFreeModule(wrapped);
    }
}

}  // namespace

bool SpellEngineEntry::IsOfFamily(std::string_view word) const {
    // The start is within the name, since the search pattern demands the prefix. A name too short
    // for the word gives a shorter piece, which does not match.
    return EqualsIgnoringCase(std::string_view(fileName).substr(kFilePrefix.size(), word.size()), word);
}

tagTAVERR EngineTable::Build() {
    // Makes a second Build start from nothing instead of adding the rows twice; if the home folder
    // is then not found, the table stays empty.
    Release();
    char homeFolder[kHomeFolderSize];
    if (const tagTAVERR error = TavGetHomePath(homeFolder, sizeof homeFolder)) return error;
    homeFolder_ = homeFolder;
    for (const std::string& fileName : FindEngineFiles(homeFolder_)) AddRowsOf(fileName);
    return TAV_OK;
}

void EngineTable::AddRowsOf(const std::string& fileName) {
    Module module;
    decltype(SP_GetFirstLang)* getFirst;
    decltype(SP_GetNextLang)* getNext;
    if (module.Load(homeFolder_ + fileName) != TAV_OK) return;
    if (module.Bind({{"SP_GetFirstLang", &getFirst}, {"SP_GetNextLang", &getNext}}) != TAV_OK) return;
    SpellLangInfo info{};
    // Any answer but 0 ends the list, and the rows gathered until then stay.
    for (int answer = getFirst(&info); answer == 0; answer = getNext(&info)) {
        info.name[kLongestDictionaryName] = '\0';
        rows_.push_back({fileName, info});
    }
}

const SpellEngineEntry* EngineTable::RowOf(int language) const {
    for (const SpellEngineEntry& row : rows_) {
        if (row.info.language == language) return &row;
    }
    return nullptr;
}

HDYNMODULE EngineTable::ModuleOf(const SpellEngineEntry& row) {
    HDYNMODULE module = row.module;
    if (module != 0) return module;
    // After a failure the rows keep 0, so the next call tries to load the file again.
    if (TavLoadModule(PathOf(row).c_str(), &module) != TAV_OK) return 0;
    SetModule(row.fileName, module);
    return module;
}

void EngineTable::SetModule(const std::string& fileName, HDYNMODULE module) {
    for (SpellEngineEntry& row : rows_) {
        if (row.fileName == fileName) row.module = module;
    }
}

void EngineTable::Release() {
    for (const SpellEngineEntry& row : rows_) {
        if (row.module == 0) continue;
        Unload(row);
        // Clears the handle in the file's other rows too. With two dictionaries in one file, the
        // first row unloads it and the second is skipped.
        SetModule(row.fileName, 0);
    }
    rows_.clear();
}

EngineTable& SpellEngines() {
    static EngineTable& table = *new EngineTable;  // Clients may quit from their own static destructors.
    return table;
}

}  // namespace tav

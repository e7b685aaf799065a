/*
 * Loads modules, finds those already loaded and looks up their entries, using the handles of the
 * module table. Names are first translated, since engines may ask for modules that are now part of
 * this library or that carry a prefix on disk. TavGetAddr joins these steps for the recognition
 * engine: it translates the name, finds the handle and then the symbol, but it does not load a
 * module. TavGetModuleprocaddr and TavGetAddr report failure by throwing the error code, while the
 * other functions return it.
 */
#include <tav/kernel.h>
#include <tav/modules.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "API/modules/module_table.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/trace.h"

using namespace tav;

namespace {

constexpr char kSiblingPrefix[] = "QV";
constexpr char kLibraryName[] = "qvapi.dll";
constexpr char kCoreEngineName[] = "zan.dll";
constexpr char kOrdinalPrefix[] = "TavOrdinal";

/// Parts of this library that engines still address as modules of their own.
constexpr std::string_view kMergedNames[] = {"imf.dll",    "api.dll",    "img.dll",  "chr.dll",
                                             "decomp.dll", "atmtxt.dll", "spell.dll"};

// "abc.dll" becomes "QVabc.dll"; a null name gives the bare prefix.
std::string SiblingName(const char* name) { return kSiblingPrefix + std::string(TextOrEmpty(name)); }

// A path with a folder is resolved against the home folder, and its case is matched to the file. A
// bare name is looked for in the home folder first; if it is not there, it stays bare, which
// leaves the search to the system's loader. An empty path stays empty, and OpenSharedObject
// refuses it.
std::string LocateModule(std::string_view path) {
    if (path.empty()) return {};
    if (!FolderOf(path).empty()) return ResolveNameCase(ResolveHomePath(path));
    const std::string inHome = HomeFile(path);
    return access(inHome.c_str(), F_OK) == 0 ? inHome : std::string(path);
}

// Three cases, without regard to case: "IMG.DLL" is a merged name and gives qvapi.dll, "ZAN.DLL"
// gives zan.dll without a prefix, and "abc.dll" gives "QVabc.dll".
std::string FileNameForResolver(const char* moduleName) {
    const auto isNamed = [&](std::string_view name) { return EqualsIgnoringCase(name, TextOrEmpty(moduleName)); };
    if (std::ranges::any_of(kMergedNames, isNamed)) return kLibraryName;
    return isNamed(kCoreEngineName) ? kCoreEngineName : SiblingName(moduleName);
}

}  // namespace

tagTAVERR TavLoadModule(const char* path, HDYNMODULE* module) {
    TraceDetail("TavLoadModule(LPSTR lpDllName=%s, HDYNMODULE *pModulehandle=%p);\n", api_trace_str(path), module);
    if (!module) return TAV_ERR_ARGUMENT;
    *module = OpenSharedObject(LocateModule(TextOrEmpty(path)));
    if (!*module) {
        TraceDetail("error: %x\n", TAV_ERR_MODULE_LOAD);
        return TavSetError(TAV_ERR_MODULE_LOAD, 0, path);
    }
    TraceDetail("\t*pModulehandle=%x\n", *module);
    return TavSetError(TAV_OK, 0, "");
}

// Tries the prefixed name in the home folder, then the plain one. The second attempt records its
// own outcome, so the error of the first does not remain after a success.
tagTAVERR TavLoadInternalModule(const char* name, HDYNMODULE* module) {
    if (TavLoadModule(HomeFile(SiblingName(name)).c_str(), module) == TAV_OK) return TAV_OK;
    return TavLoadModule(HomeFile(TextOrEmpty(name)).c_str(), module);
}

// Succeeds for a bad handle too, for which CloseSharedObject finds no load to take back.
tagTAVERR TavFreeModule(HDYNMODULE module) {
    TraceDetail("TavFreeModule(HDYNMODULE Modulehandle=%x)\n", module);
    CloseSharedObject(module);
    return TAV_OK;
}

// Throws the error code when the entry is missing, after setting `*entry` to null, so callers need
// a handler. `entry` itself must not be null.
tagTAVERR TavGetModuleprocaddr(HDYNMODULE module, const char* entryName, void** entry) {
    TraceDetail(
        "TavGetModuleprocaddr(HDYNMODULE Modulehandle=%x,LPSTR lpProcName=%s, void far * far *ppModuleEntry=%p);\n",
        module, api_trace_str(entryName), entry);
    *entry = FindSymbol(module, entryName);
    if (*entry) return TAV_OK;
    TraceDetail("\terror *ppModuleEntry=%x\n", 0);
    throw TavSetError(TAV_ERR_MODULE_ENTRY, 0, entryName);
}

// Entries with a number are exported under a name made from it: 5 is looked up as "TavOrdinal5".
// Only the low 16 bits count, so 65541 finds the same entry. Unlike the lookup by name, a missing
// entry is returned as an error, not thrown.
tagTAVERR TavGetModuleprocaddrOrd(HDYNMODULE module, DWORD ordinal, void** entry) {
    *entry = FindSymbol(module, (kOrdinalPrefix + std::to_string(static_cast<WORD>(ordinal))).c_str());
    return *entry ? TAV_OK : TavSetError(TAV_ERR_MODULE_ENTRY, 0, "Ordinal Number");
}

int TavGetModuleFileName(HDYNMODULE module, char* buffer, int size) {
    return static_cast<int>(CopyTerminated(buffer, size, PathOfSharedObject(module)));
}

// This library is recognised by its file name alone, whatever folder precedes it. Finding a module
// adds no load to the count that TavFreeModule takes from.
tagTAVERR TavGetModuleHandle(const char* name, HDYNMODULE* module) {
    if (!module) return TAV_ERR_ARGUMENT;
    const std::string_view wanted = TextOrEmpty(name);
    *module = EqualsIgnoringCase(NameOf(wanted), kLibraryName) ? ThisLibrary() : FindSharedObject(wanted);
    return *module ? TAV_OK : TavSetError(TAV_ERR_MODULE_NOT_LOADED, 0, name);
}

// Passes a name with its folder, so the table compares whole paths and a file of the same name
// elsewhere does not match.
tagTAVERR TavGetInternalModuleHandle(const char* name, HDYNMODULE* module) {
    return TavGetModuleHandle((HomeFolder() + SiblingName(name)).c_str(), module);
}

tagTAVERR TavGetAddr(const char* moduleName, const char* entryName, void** entry) {
    HDYNMODULE module = 0;
    if (const tagTAVERR failure = TavGetModuleHandle(FileNameForResolver(moduleName).c_str(), &module)) throw failure;
    return TavGetModuleprocaddr(module, entryName, entry);
}

// The text belongs to the environment: it must not be freed, and a later change of the variable
// may invalidate it.
const char* RGetEnv(const char* name) { return name ? std::getenv(name) : nullptr; }

/* The module loader. A module is a shared object under the file name that the library asks for, such as "ZAN.DLL",
 * whose entry points have C linkage. File names are matched without regard to case.
 *
 * TavGetModuleprocaddr and TavGetAddr report a failure by throwing a tagTAVERR, so C callers use them only for entries
 * that are known to exist. */
#ifndef TAV_MODULES_H
#define TAV_MODULES_H

#include <tav/types.h>

TAV_BEGIN_C

/** A loaded module; 0 is none. */
typedef uint32_t HDYNMODULE;

/** Loads a module by its path. A name without a folder is looked for in the home folder, then where the system keeps
 * shared objects. TAV_ERR_MODULE_LOAD is recorded with the path. Each load needs its TavFreeModule. */
TAV_API tagTAVERR TavLoadModule(const char* path, HDYNMODULE* module);

/** Loads "QV" + name from the home folder, or else the plain name. */
TAV_API tagTAVERR TavLoadInternalModule(const char* name, HDYNMODULE* module);

TAV_API tagTAVERR TavFreeModule(HDYNMODULE module);

/** Binds an entry by name. A missing one is recorded, and TAV_ERR_MODULE_ENTRY is thrown. */
TAV_API tagTAVERR TavGetModuleprocaddr(HDYNMODULE module, const char* entryName, void** entry);

/** Binds an entry by the low 16 bits of an ordinal: entry 7 is the symbol "TavOrdinal7". A missing one is recorded, and
 * TAV_ERR_MODULE_ENTRY is returned. */
TAV_API tagTAVERR TavGetModuleprocaddrOrd(HDYNMODULE module, DWORD ordinal, void** entry);

/** Copies the path of a module's file, cut to fit, and returns the length of the copy; 0 on failure. */
TAV_API int TavGetModuleFileName(HDYNMODULE module, char* buffer, int size);

/** The handle of a module that is loaded already, by its path or file name; else TAV_ERR_MODULE_NOT_LOADED. The name
 * "qvapi.dll" stands for the library itself. */
TAV_API tagTAVERR TavGetModuleHandle(const char* name, HDYNMODULE* module);

/** TavGetModuleHandle for "QV" + name in the home folder. */
TAV_API tagTAVERR TavGetInternalModuleHandle(const char* name, HDYNMODULE* module);

/** Binds an entry of the loaded module "QV" + name ("zan.dll" has no prefix). The names "imf.dll", "api.dll",
 * "img.dll", "chr.dll", "decomp.dll", "atmtxt.dll" and "spell.dll" stand for the library itself. Never loads a module:
 * throws TAV_ERR_MODULE_NOT_LOADED or TAV_ERR_MODULE_ENTRY. */
TAV_API tagTAVERR TavGetAddr(const char* moduleName, const char* entryName, void** entry);

/** The type of TavGetAddr, which engines are given at their start. */
typedef tagTAVERR (*TAV_RESOLVER)(const char* moduleName, const char* entryName, void** entry);

/** The value of an environment variable, or null. */
TAV_API const char* RGetEnv(const char* name);

TAV_END_C

#endif

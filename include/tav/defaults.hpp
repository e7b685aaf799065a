// A store of default settings that programs and modules share. A location is an INI file or a registry key; it holds
// sections, and they hold keys with values. Processes that use the same location take turns.
//
// Every function takes a location identifier last; null means the process's default one. With an identifier that is not
// usable, or a null or empty section or key, it gives null, the default or false. A text that is handed back belongs to
// the calling thread and stays valid until that thread's next call with a result of the same width.
#pragma once

#include <tav/export.h>

enum ELocation : int {
    LOCATION_NONE = 0,
    LOCATION_INI_FILE = 1,
    LOCATION_INI_MAPPING = 2,  ///< Below the machine's "IniFileMapping" key.
    LOCATION_MACHINE = 3,      ///< Below the machine's "Software" key.
    LOCATION_USER = 4,         ///< Below the user's "Software" key.
};

struct DEFAULT_LOCATION_ID;

extern "C" {

/// A new identifier without a location, which lasts as long as the library; null without memory.
TAV_API DEFAULT_LOCATION_ID* CreateDefaultLocationId();

/// Adopts a location, which must exist. A file name without a folder is looked for beside the library, then beside the
/// program. After a failure the identifier is not usable.
TAV_API bool SetDefaultLocation(const char* location, ELocation kind, DEFAULT_LOCATION_ID* id = nullptr);
TAV_API const char* GetDefaultLocation(ELocation* kind, DEFAULT_LOCATION_ID* id = nullptr);

/// Keeps other threads and processes out of the location across several calls. Holds are counted for each thread.
TAV_API void LockDefaultLocationId(DEFAULT_LOCATION_ID* id = nullptr);
TAV_API void UnlockDefaultLocationId(DEFAULT_LOCATION_ID* id = nullptr);

/// In the registry, the keys above a deleted one go too, as far as they are empty. The result is true only when all of
/// them did: up to the root for a location, up to the location for a section.
TAV_API bool DeleteDefaultLocation(DEFAULT_LOCATION_ID* id = nullptr);
TAV_API bool DeleteDefaultSection(const char* section, DEFAULT_LOCATION_ID* id = nullptr);
TAV_API bool DeleteDefaultKey(const char* section, const char* key, DEFAULT_LOCATION_ID* id = nullptr);
}

/// The name of a section, found by its exact name or by its index.
TAV_API const char* GetDefaultSection(const char* name, DEFAULT_LOCATION_ID* id = nullptr);
TAV_API const char* GetDefaultSection(int index, DEFAULT_LOCATION_ID* id = nullptr);

/// The name of a key, found by its name in any case or by its index.
TAV_API const char* GetDefaultKey(const char* section, const char* key, DEFAULT_LOCATION_ID* id = nullptr);
TAV_API const char* GetDefaultKey(const char* section, int index, DEFAULT_LOCATION_ID* id = nullptr);

// The value of a key, or `fallback`. Wide text goes through code page 1252. A number may be decimal, octal or
// hexadecimal; a boolean also TRUE, YES, ON, FALSE, NO or OFF. A remark may follow either.
TAV_API const char* GetDefaultValue(const char* section, const char* key, const char* fallback,
                                    DEFAULT_LOCATION_ID* id = nullptr);
TAV_API const char16_t* GetDefaultValue(const char* section, const char* key, const char16_t* fallback,
                                        DEFAULT_LOCATION_ID* id = nullptr);
TAV_API int GetDefaultValue(const char* section, const char* key, int fallback, DEFAULT_LOCATION_ID* id = nullptr);
TAV_API unsigned GetDefaultValue(const char* section, const char* key, unsigned fallback,
                                 DEFAULT_LOCATION_ID* id = nullptr);
TAV_API bool GetDefaultValue(const char* section, const char* key, bool fallback, DEFAULT_LOCATION_ID* id = nullptr);

// The same by the key's index.
TAV_API const char* GetDefaultValue(const char* section, int index, const char* fallback,
                                    DEFAULT_LOCATION_ID* id = nullptr);
TAV_API const char16_t* GetDefaultValue(const char* section, int index, const char16_t* fallback,
                                        DEFAULT_LOCATION_ID* id = nullptr);
TAV_API int GetDefaultValue(const char* section, int index, int fallback, DEFAULT_LOCATION_ID* id = nullptr);
TAV_API unsigned GetDefaultValue(const char* section, int index, unsigned fallback, DEFAULT_LOCATION_ID* id = nullptr);
TAV_API bool GetDefaultValue(const char* section, int index, bool fallback, DEFAULT_LOCATION_ID* id = nullptr);

// A null text is written as an empty one. A section, key or value that holds a line end is refused.
TAV_API bool SetDefaultValue(const char* section, const char* key, const char* value,
                             DEFAULT_LOCATION_ID* id = nullptr);
TAV_API bool SetDefaultValue(const char* section, const char* key, const char16_t* value,
                             DEFAULT_LOCATION_ID* id = nullptr);
TAV_API bool SetDefaultValue(const char* section, const char* key, int value, DEFAULT_LOCATION_ID* id = nullptr);
TAV_API bool SetDefaultValue(const char* section, const char* key, unsigned value, DEFAULT_LOCATION_ID* id = nullptr);
TAV_API bool SetDefaultValue(const char* section, const char* key, bool value, DEFAULT_LOCATION_ID* id = nullptr);

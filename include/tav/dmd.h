/* Dictionary containers: a header that names a language, followed by typed and named sections. Those of the word-graph
 * types hold a compacted word graph (<tav/dawg.hpp>). docs/dictionaries.md has the file format.
 *
 * TAV_ERR_POINTER stands for a null argument and DMD_ERR_MALFORMED for data that are no container. */
#ifndef TAV_DMD_H
#define TAV_DMD_H

#include <tav/languages.h>
#include <tav/types.h>

TAV_BEGIN_C

#define DMD_ERR_MALFORMED TAV_ERR_FILE_MODE

/** Types 1 to 4 and 100 to 104 are word graphs; all others are opaque data. */
typedef enum DMDSECT_TYPE TAV_ENUM_BASE {
    DMDSECT_NONE = 0,
    DMDSECT_MAIN_WORDS = 1,
    DMDSECT_SECOND_WORDS = 2,
    DMDSECT_ADDITIONAL_WORDS = 4, /**< Read from English containers only. */
    DMDSECT_FIRST_OWN_GRAPH = 100,
    DMDSECT_LAST_OWN_GRAPH = 104
} DMDSECT_TYPE;

typedef struct _tagDMD_Header {
    char signature[3]; /**< "DMD" */
    BYTE version;
    BYTE reserved[4];
    char language[88]; /**< The three-letter code and zeros; empty for no language. One that fills it names none. */
} _tagDMD_Header;

typedef struct _tagMDMD_SectEntry {
    DMDSECT_TYPE type;
    DWORD length; /**< Of the data, in bytes. */
    DWORD value;  /**< The writer's own. */
    BYTE marks[2];
    BYTE reserved[18];
    char name[32];    /**< Not terminated when it is that long. */
    const void* data; /**< Not aligned. Valid until the index is changed or released. */
} _tagMDMD_SectEntry;

/** A container in memory. Its two blocks come from the diagnostics allocator. */
typedef struct _tagMDMD_Index {
    _tagDMD_Header header;
    _tagMDMD_SectEntry* entries;
    int32_t entryCount;
    BYTE* data; /**< All that follows the header in the file. */
    int32_t dataLength;
} _tagMDMD_Index;

/** Makes an empty container of no language. */
TAV_API void DMD_InitMDMD(_tagMDMD_Index* index);
/** Frees the sections; the header stays. */
TAV_API void DMD_ReleaseMDMD(_tagMDMD_Index* index);

TAV_API tagTAVERR DMD_LoadHeader(const char* path, _tagDMD_Header* header);
/** Initialises the index and loads a file, whose word graphs are checked so that no look-up can leave them. */
TAV_API tagTAVERR DMD_LoadMDMD(const char* path, _tagMDMD_Index* index);
TAV_API tagTAVERR DMD_SaveMDMD(const _tagMDMD_Index* index, const char* path);

/** Makes the entries anew from the data. */
TAV_API tagTAVERR DMD_ReconstructIndex(_tagMDMD_Index* index);

/** Appends a section with a copy of `data`. The name is cut to 32 characters. */
TAV_API tagTAVERR DMD_AddSectionToMDMD(_tagMDMD_Index* index, DMDSECT_TYPE type, DWORD length, DWORD value,
                                       const char* name, const void* data);

/** The first section of the type, and of the name unless that is null; else null, with success. TAV_ERR_ARGUMENT for a
 *  null index or DMDSECT_NONE. */
TAV_API tagTAVERR DMD_FindSectionInMDMD(const _tagMDMD_Index* index, DMDSECT_TYPE type, const char* name,
                                        const _tagMDMD_SectEntry** entry);

/** LANG_ANY for an empty code; TAV_ERR_GENERAL for one that no language has. */
TAV_API tagTAVERR DMD_GetLanguageFromHeader(const _tagDMD_Header* header, tagLANGUAGES* language);

TAV_API BOOL DMD_IsDawg(DMDSECT_TYPE type);

TAV_END_C

#endif

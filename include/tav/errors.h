/* The result codes of all function families. Each family has a range of its own. */
#ifndef TAV_ERRORS_H
#define TAV_ERRORS_H

#include <tav/export.h>

/** The result of a call. Modules and callbacks may pass on values that are not named here. */
typedef enum tagTAVERR TAV_ENUM_BASE {
    TAV_OK = 0, /**< Success. */

    /* The file layer. */
    TAV_ERR_FILE_POSITION = 2,  /**< The position of a file cannot be had. */
    TAV_ERR_FILE_READ = 3,      /**< A read failed, or the data end inside a record. */
    TAV_ERR_FILE_WRITE = 4,     /**< A write failed, or the file is not open for writing. */
    TAV_ERR_FILE_ACCESS = 5,    /**< The file may not be accessed, or is not a memory file. */
    TAV_ERR_FILE_CREATE = 7,    /**< An output file can be neither opened nor created. */
    TAV_ERR_FILE_OPEN = 8,      /**< A file cannot be opened, or no handle is free. */
    TAV_ERR_FILE_NOT_FOUND = 9, /**< There is no such file. */
    TAV_ERR_FILE_SEEK = 10,     /**< Bad seek origin, or the seek failed. */
    TAV_ERR_FILE_MODE = 11,     /**< Unknown open mode. */
    TAV_ERR_FILE_MEMORY = 13,   /**< Not enough memory to open a file. */
    TAV_ERR_DISK_FULL = 14,     /**< No space is left on the device. */
    TAV_ERR_NO_MORE_FILES = 18, /**< No (further) file matches a search. */

    /* Memory. */
    TAV_ERR_MEMORY = 64,  /**< Out of memory; also a settings item that cannot be read. */
    TAV_ERR_POINTER = 65, /**< A null pointer argument, or a block that cannot be released. */

    /* Characters and code pages. */
    TAV_ERR_CHR_UNKNOWN = 128,      /**< The character is not in the character table. */
    TAV_ERR_CHR_ARGUMENT = 129,     /**< Bad code page, language, mask or string. */
    TAV_ERR_CHR_NO_MORE_SETS = 130, /**< End of the enumeration of code pages. */
    TAV_ERR_CHR_SET_FILE = 131,     /**< A code-page file cannot be opened or parsed. */
    TAV_ERR_CHR_OUTPUT = 132,       /**< The output is too small, or the code page is of the wrong kind. */
    TAV_ERR_CHR_SUBSTITUTED = 133,  /**< The code page lacks the character; a substitute was written. */

    /* The kernel. */
    TAV_ERR_INIT = 193,              /**< Already initialised (at start-up), or not initialised (for work). */
    TAV_ERR_QUIT = 194,              /**< Not initialised at shut-down, or shut down from the wrong thread. */
    API_INIT_WARN = 195,             /**< Initialised, but some module or part did not start. */
    TAV_ERR_CANCELLED = 196,         /**< Cancelled by the client. */
    TAV_WARN_PASS_ENDED = 197,       /**< An engine ended its pass early; its letters stand. */
    TAV_ERR_MODULE_NOT_LOADED = 198, /**< The module is not loaded. */
    TAV_ERR_MODULE_LOAD = 199,       /**< The module cannot be loaded. */
    TAV_ERR_MODULE_ENTRY = 200,      /**< The module lacks an entry point. */
    TAV_ERR_MODULE_START = 202,      /**< A module or part did not start, or cannot set up its work. */
    TAV_ERR_NOT_AVAILABLE = 203,     /**< The module that performs the operation is not available. */
    TAV_ERR_GENERAL = 204,           /**< A failure without a code of its own; an engine asks to be reloaded. */
    TAV_ERR_EXCEPTION = 205,         /**< An exception or hardware fault was raised inside engine work. */
    TAV_ERR_SETTING_NAME = 207,      /**< Unknown setting name. */
    TAV_ERR_SETTING_VALUE = 208,     /**< Bad setting value. */
    TAV_ERR_ARGUMENT = 211,          /**< Bad argument. */
    TAV_ERR_BUSY = 212,              /**< A recognition is running. */
    TAV_ERR_TIMEOUT = 214,           /**< The work was stopped at the time-out. */

    /* Scanning. The scanner functions also pass the scanner module's own status codes on. */
    TAV_ERR_SCANNER = 256, /**< The scanner failed; the extra value of the error is its status. */

    /* Image files. */
    TAV_ERR_IMF_READ = 512,        /**< The file cannot be read or positioned, or is damaged. */
    TAV_ERR_IMF_WRITE = 513,       /**< The file cannot be written. */
    TAV_ERR_IMF_OPEN = 515,        /**< The file cannot be opened. */
    TAV_ERR_IMF_CLOSE = 516,       /**< The file cannot be closed. */
    TAV_ERR_IMF_CREATE = 517,      /**< No reader or writer for the format, or the output cannot be created. */
    TAV_ERR_IMF_MEMORY = 518,      /**< Out of memory. */
    TAV_ERR_IMF_UNSUPPORTED = 519, /**< Not available for this format or page. */
    TAV_ERR_IMF_TAG_MISSING = 520, /**< A TIFF page lacks a required tag. */
    TAV_ERR_IMF_CODEC = 521,       /**< Decoding or encoding failed. */
    TAV_ERR_IMF_FILE_TYPE = 522,   /**< The type of the open file is not recognised. */
    TAV_ERR_IMF_PAGE = 523,        /**< The page number lies outside the file. */
    TAV_ERR_IMF_FORMAT = 524,      /**< Unknown format, or one that does not fit the image's depth. */
    TAV_ERR_IMF_TEMP_FILE = 526,   /**< A temporary file cannot be created. */
    TAV_ERR_IMF_SINGLE_PAGE = 527, /**< The format cannot take another page. */
    TAV_ERR_IMF_NOT_EMPTY = 528,   /**< The file is not empty, and appending was not asked for. */
    TAV_ERR_IMF_FAX_REFUSED = 529, /**< The fax module refused the file. */
    TAV_ERR_IMF_PAGE_CHAIN = 531,  /**< The chain of TIFF pages breaks after a good page. */

    /* Images. */
    TAV_ERR_IMG_SOURCE = 768,     /**< Unknown image source. */
    TAV_ERR_IMG_WORK_AREA = 769,  /**< A work area of the page analysis cannot be had. */
    TAV_ERR_IMG_RECT = 770,       /**< The rectangle is empty or lies outside the image. */
    TAV_ERR_IMG_RESOLUTION = 771, /**< The resolution lies outside 75 to 2400 dpi. */
    TAV_ERR_NO_IMAGE = 772,       /**< No image was given. */
    TAV_ERR_IMG_PACKED = 773,     /**< The bitmap is packed. */
    TAV_ERR_IMG_NO_BITMAP = 774,  /**< The image has no bitmap. */
    TAV_ERR_IMG_DEPTH = 775,      /**< Unsupported number of bits per pixel. */
    TAV_ERR_IMG_HANDLE = 777,     /**< Bad image handle. */
    TAV_ERR_IMG_LOCKED = 779,     /**< The image is locked or in use, or does not own its bitmap. */
    TAV_ERR_IMG_NO_MORE = 780,    /**< Nothing (more) was found. Never posted as the last error. */
    TAV_ERR_IMG_TOO_LARGE = 781,  /**< The page exceeds the size limits. */

    /* Zones and recognition. */
    TAV_WARN_NO_TEXT = 1025,      /**< The page has no letters. */
    TAV_WARN_ZONE_SKIPPED = 1026, /**< Success, but the recognition module of some zone is not loaded. */
    TAV_WARN_NO_ZONES = 1027,     /**< The page has no zones. */
    TAV_ERR_ZONE = 1029,          /**< A zone index is out of range, or the search for tables failed. */
    TAV_ERR_ZONE_RECT = 1032,     /**< Bad zone rectangle. */
    TAV_WARN_NO_BARCODE = 1794,   /**< The barcode pass read nothing; the other passes still ran. */
    TAV_WARN_BAD_BARCODE = 1795,  /**< A barcode could not be decoded; the other passes still ran. */

    /* Dictionaries and spelling. */
    TAV_ERR_SPELL_MEMORY = 2304,        /**< Out of memory, a null object, or word checking is not started. */
    TAV_ERR_SPELL_NOT_READY = 2305,     /**< The spell instance or dictionary is not ready. */
    TAV_ERR_SPELL_OPEN = 2306,          /**< A file cannot be opened, or there is no name to save to. */
    TAV_ERR_SPELL_READ = 2307,          /**< A file cannot be read. */
    TAV_ERR_SPELL_WRITE = 2308,         /**< A file cannot be written. */
    TAV_ERR_SPELL_CONTENT = 2309,       /**< The content of a file is not valid. */
    TAV_ERR_SPELL_UNSUPPORTED = 2310,   /**< A code page cannot be used, or the dictionary lacks the operation. */
    TAV_ERR_SPELL_LANGUAGE = 2312,      /**< No dictionary or engine offers the language. */
    TAV_ERR_SPELL_HANDLE = 2313,        /**< Bad handle, or a dictionary of the wrong kind. */
    TAV_ERR_SPELL_NO_MORE = 2314,       /**< End of a list, of the data or of the suggestions. */
    TAV_ERR_SPELL_ENGINE = 2315,        /**< A spell engine cannot be loaded, bound or opened. */
    TAV_ERR_SPELL_DUPLICATE = 2316,     /**< The word is already there. */
    TAV_ERR_SPELL_PATTERN_LIMIT = 2317, /**< The pattern module cannot take the request. */
    TAV_ERR_SPELL_WORD = 2318,          /**< Bad word or count, or the entry is not in the section. */
    TAV_ERR_SPELL_SECTION = 2319,       /**< No such section, or its name is too long. */
    TAV_ERR_SPELL_PATTERN = 2320,       /**< The pattern is malformed. */

    /* Text output. */
    TAV_ERR_TXT_NOT_STARTED = 2560,     /**< The text model or the text output is not started. */
    TAV_ERR_TXT_NO_MORE_FORMATS = 2561, /**< End of the enumeration of text formats. */
    TAV_ERR_TXT_NO_CONVERTER = 2562,    /**< No converter is known. */
    TAV_ERR_TXT_ARGUMENT = 2563,        /**< Bad argument, or a format that is not in the list. */
    TAV_ERR_TXT_MALFORMED = 2564,       /**< The text-model file is malformed or of another version. */
    TAV_ERR_TXT_CONVERTER_LOAD = 2571,  /**< A converter module cannot be loaded or bound. */
    TAV_ERR_TXT_END_OF_FILE = 2572,     /**< End of a text-model file. */
    TAV_WARN_TXT_NO_IMAGES = 2575,      /**< Success, but the page images were left out. */
    TAV_ERR_TXT_CONVERTER = 2688,       /**< Base of the converters' results: result n is reported as this + n. */
    TAV_ERR_TXT_REPLACE = 2691          /**< An existing document cannot be replaced. */
} tagTAVERR;

#endif

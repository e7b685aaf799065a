// The file manager's result codes, its error object, and the words that say how an element is opened and what it is.
#pragma once

#include <tav/export.h>

#include <cstdint>
#include <optional>
#include <string>

enum _FM_ERROR : int32_t {
    FM_OK = 0,
    FM_REGISTER_ERROR = 1,  ///< The file manager is not started, or an entry of its registers is missing.
    FM_INVALID_NAME = 2,    ///< The name is not of the kind that was asked for.
    FM_OPEN_ERROR = 3,
    FM_NOT_FOUND = 4,
    FM_READ_ERROR = 5,
    FM_WRITE_ERROR = 6,
    FM_ACCESS_DENIED = 7,  ///< Not allowed in the element's state, open mode or back end.
    FM_REMOVE_ERROR = 8,
    FM_CREATE_ERROR = 9,
    FM_SEEK_ERROR = 10,
    FM_NO_MEMORY = 11,
    FM_MEDIUM_FULL = 12,
    FM_FAILURE = 13,
    FM_SHARE_VIOLATION = 14,  ///< The open mode conflicts with the element's other opens.
    FM_ALREADY_EXISTS = 15,   ///< Also when the name of a folder is taken by a file.
    FM_INVALID_FLAG = 16,
    FM_INVALID_PARAMETER = 17,
    FM_LOCK_VIOLATION = 18,
    FM_NOT_EMPTY = 19,
    FM_BAD_HANDLE = 20,
    FM_BUFFER_TOO_SMALL = 21,  ///< No buffer, or a text was cut to fit.
    FM_MUTEX_CREATE_ERROR = 23,
    FM_MUTEX_ERROR = 24,
    FM_INIT_ERROR = 25,
    FM_QUIT_ERROR = 26,
    FM_COPYONWRITE_ERROR = 27,  ///< Refused on a copy-on-write element.
    FM_INVALID_POINTER = 28,
    FM_INVALID_FUNCTION = 29,
};

/// The open-mode word: access bits, at most one way of processing, and at most one share value.
enum : uint32_t {
    FM_CREATE = 0x1,  ///< Creates the element, replacing an existing one. An existing folder is an error.
    FM_READ = 0x2,
    FM_WRITE = 0x4,
    FM_READWRITE = 0x8,
    FM_APPEND = 0x10,      ///< Every write goes to the end.
    FM_CREATEPATH = 0x20,  ///< Creates the element and the folders missing on its path.
    FM_USECOPY = 0x40,     ///< A stream takes part in the copy of a storage above it that is open copy-on-write.
    FM_ACCESS_MASK = 0xFF,

    FM_DIRECT = 0x100,       ///< The same as no processing value.
    FM_TRANSACTED = 0x200,   ///< Works on a copy made at the open, until Commit.
    FM_COPYONWRITE = 0x400,  ///< Works on a copy made at the first write, until Commit.
    FM_PROCESSING_MASK = 0xF00,

    FM_SHARE_DENY_NONE = 0x10000,
    FM_SHARE_DENY_READ = 0x20000,
    FM_SHARE_DENY_WRITE = 0x40000,
    FM_SHARE_EXCLUSIVE = 0x80000,
    FM_SHARE_MASK = 0xF0000,
};

/// The element-type word: one back end and one kind.
enum : uint32_t {
    FM_TYPE_PLAIN = 0x1,
    FM_TYPE_COMPOUND = 0x2,
    FM_TYPE_MEMORY = 0x4,
    FM_TYPE_MASK = 0xF,

    FM_KIND_STREAM = 0x10,
    FM_KIND_STORAGE = 0x20,
    FM_KIND_MASK = 0xF0,
};

/// The origins of a seek.
enum : uint32_t { FM_SEEK_START = 0, FM_SEEK_CURRENT = 1, FM_SEEK_END = 2 };

/// A result code with the class and operation that found the failure ("CFMStream::Read"). Catch it by reference.
class TAV_API CFMError {
public:
    CFMError();
    CFMError(const CFMError& other);
    ~CFMError();
    const CFMError& operator=(const CFMError& other);

    /// Errors are equal when both codes and texts are.
    int operator==(const CFMError& other) const;
    int operator!=(const CFMError& other) const;

    void set_m_Id(_FM_ERROR id);
    _FM_ERROR get_m_Id() const;
    /// Copies the text; null leaves none.
    void set_m_Str(const char* text);
    /// Null when there is no text.
    const char* get_m_Str() const;

    /// Returns the code, and clears code and text.
    _FM_ERROR GetLastErrorId();
    const char* GetLastErrorStr();

    /// Both keep an error that is recorded already.
    void SetError(const char* text, _FM_ERROR id);
    void SetError(const CFMError& other);

    /// Throws a copy.
    [[noreturn]] void ThrowError();
    /// Called whenever an error has been recorded. It does nothing: a place for a breakpoint.
    void log() const;

private:
    _FM_ERROR m_Id = FM_OK;
    std::optional<std::string> m_Str;
};

TAV_BEGIN_C

/// Starts the file manager, which TavInit does too. Until then its operations fail with FM_REGISTER_ERROR.
TAV_API _FM_ERROR FMInit();

/// Stops it, as TavQuit does, and forgets the memory files. Close all streams and storages first.
TAV_API _FM_ERROR FMQuit();

TAV_END_C

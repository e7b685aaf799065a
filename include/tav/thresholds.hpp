// Named tunable parameters. Declare one as a static object of the source file that uses it, and read it directly:
//
//     INT_THRESHOLD drawProfiles("draw_profiles", 0, "Show the profiles", "bool");
//     if (drawProfiles) ...
//
// It registers itself by name and can then be set from text, watched, and written to a parameter file. A name that
// begins with "_" is registered without it and belongs to the saved set; a null name makes a fixed value. Names,
// comments and type texts are not copied. Nothing is locked: set parameters while no engine work runs.
//
// A type text is made of these words: "unsigned"; "enum:" or "bits:" and items (`NAME` or `NAME = value`); "range:"
// and pairs of bounds ("0 10, 20_30"); for arrays "unicode", "int", "float" and "set:" with element names; or the name
// of a THRESHOLD_TYPE, such as "bool" and "xbool".
//
// Parameters that hold a list are in <tav/threshold_list.hpp>.
#pragma once

#include <tav/export.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace tav {
struct ThresholdTypeText;

enum class ThresholdKind { Plain, Bits, Enum, Range };
enum class ElementKind { Char, WideChar, Int, Float };

struct ThresholdItem {
    std::string_view name;
    int value;
};

template <class Number>
struct ThresholdRange {
    Number low, high;
};

/// How an integer is read from text and printed.
struct IntegerFormat {
    ThresholdKind kind = ThresholdKind::Plain;
    bool isUnsigned = false;
    std::vector<ThresholdItem> items;
    std::vector<ThresholdRange<int>> ranges;
};

/// How the bytes of an array are read from text and printed.
struct ArrayFormat {
    ElementKind kind = ElementKind::Char;
    bool isUnsigned = false;
    bool isSet = false;  ///< The elements are flags.
    std::vector<std::string_view> elementNames;
};
}  // namespace tav

class THRESHOLD_TYPE;

/// A cell of a list of callbacks, newest first.
template <class Callback>
struct THR_CB_ELT {
    THR_CB_ELT* next;
    Callback function;
};

/// What all parameter classes share. Each class has a registry of its own.
template <class Parameter, class Callback>
class TAV_API THRESHOLD {
public:
    const char* get_name() const { return name_; }
    const char* get_comment() const { return comment_; }
    /// The declared type text or, when `resolved`, the text of the named type that it refers to.
    const char* get_type(bool resolved = false) const;
    /// The named type that the type text refers to; null when there is none.
    const THRESHOLD_TYPE* named_type() const;
    /// The mark "*" of parameter files.
    bool& watch() { return watch_; }
    /// Whether the parameter belongs to the saved set.
    bool is_global() const { return saved_; }

    /// Adds a function that is called after every change, and calls it at once.
    void add_callback(Callback function);
    void remove_callback(Callback function);
    /// Calls the parameter's callbacks, then those of the class.
    void update();

    /// Case-sensitive. With a `length`, the name is the first `length` characters of the text.
    static Parameter* find_by_name(const char* name, int length = 0);
    /// Adds a function that is called after every change of any parameter of the class, and calls it for each at once.
    static void add_global_callback(Callback function);
    static void remove_global_callback(Callback function);
    /// Adds a function that is called when a parameter of the class is destroyed.
    static void add_global_calllast(Callback function);
    static void remove_global_calllast(Callback function);
    /// Calls a function for every registered parameter of the class, newest first.
    static void global_call(Callback function);

    /// Walks the registry, newest first.
    static Parameter* first_registered();
    Parameter* next_registered() const { return links_.next; }

protected:
    THRESHOLD(const char* name, const char* comment, const char* type);
    THRESHOLD(const THRESHOLD&) = default;
    THRESHOLD& operator=(const THRESHOLD&) = default;
    ~THRESHOLD() = default;

    /// Runs the last-calls and leaves the registry. Called by the class's destructor, while the value still exists.
    void Unregister();
    /// Reads the type text unless that has been done. A named type may be registered later, so this is tried before
    /// every use. True, once, when `type` has been filled.
    bool ReadTypeText(tav::ThresholdTypeText& type);

private:
    /// A copy of a parameter is in no registry and has no callbacks.
    struct Links {
        Links() = default;
        Links(const Links&) {}
        Links& operator=(const Links&) { return *this; }

        Parameter* next = nullptr;
        THR_CB_ELT<Callback>* callbacks = nullptr;
    };

    Links links_;
    const char* name_ = nullptr;
    bool parsed_ = false;
    const char* comment_ = nullptr;
    const char* typeText_ = nullptr;
    bool saved_ = false;
    bool watch_ = false;
};

/// A type text that parameters refer to by name.
class TAV_API THRESHOLD_TYPE : public THRESHOLD<THRESHOLD_TYPE, void (*)(THRESHOLD_TYPE*)> {
public:
    THRESHOLD_TYPE(const char* name, const char* typeText);
    ~THRESHOLD_TYPE();

    /// The type text that a parameter naming this type takes as its own.
    const char* specification() const { return specification_; }

private:
    const char* specification_;
};

// In every class, `set_value` takes null to call the callbacks only and an empty text to restore the default. It
// returns false, and changes nothing, for a text that does not parse or breaks the range. The text of `get_value` is
// released with `free_value`.

class TAV_API INT_THRESHOLD : public THRESHOLD<INT_THRESHOLD, void (*)(INT_THRESHOLD*)> {
public:
    INT_THRESHOLD(const char* name, int defaultValue, const char* comment = nullptr, const char* type = nullptr);
    ~INT_THRESHOLD();

    operator int() const { return value_; }
    int* operator&() { return &value_; }
    int operator=(int value);
    int operator++();
    int operator--();

    /// Evaluates an expression over + - * / % | ^ & < > from left to right, without precedence.
    bool set_value(const char* text);
    char* get_value();
    bool match_default() const { return value_ == default_; }

    bool are_bits();
    /// A copy of the name of a "bits" or "enum" item, released with `free_symbol`; null when there is none.
    char* get_symbol(int index);
    static void free_symbol(char* symbol);

private:
    void ParseType();

    int value_;
    int default_;
    tav::IntegerFormat format_;
};

/// The common body of FLOAT_THRESHOLD and DOUBLE_THRESHOLD.
template <class Parameter, class Real>
class TAV_API REAL_THRESHOLD : public THRESHOLD<Parameter, void (*)(Parameter*)> {
public:
    operator float() const { return static_cast<float>(value_); }
    Real* operator&() { return &value_; }

    /// Evaluates an expression over + - * / from left to right, without precedence.
    bool set_value(const char* text);
    /// Six significant digits.
    char* get_value();
    bool match_default() const;

protected:
    REAL_THRESHOLD(const char* name, Real defaultValue, const char* comment, const char* type);
    Real Assign(Real value);

private:
    void ParseType();

    Real value_;
    Real default_;
    bool hasRange_ = false;
    std::vector<tav::ThresholdRange<Real>> ranges_;
};

class TAV_API FLOAT_THRESHOLD : public REAL_THRESHOLD<FLOAT_THRESHOLD, float> {
public:
    FLOAT_THRESHOLD(const char* name, float defaultValue, const char* comment = nullptr, const char* type = nullptr);
    ~FLOAT_THRESHOLD();

    float operator=(float value) { return Assign(value); }
};

/// Converts to float only; `*&parameter` is the value in full precision.
class TAV_API DOUBLE_THRESHOLD : public REAL_THRESHOLD<DOUBLE_THRESHOLD, double> {
public:
    DOUBLE_THRESHOLD(const char* name, double defaultValue, const char* comment = nullptr, const char* type = nullptr);
    ~DOUBLE_THRESHOLD();

    double operator=(double value) { return Assign(value); }
    float operator=(float value) { return static_cast<float>(Assign(value)); }
};

/// A text or a table of fixed size. Its elements are 8-bit characters unless the type text says otherwise.
class TAV_API ARRAY_THRESHOLD : public THRESHOLD<ARRAY_THRESHOLD, void (*)(ARRAY_THRESHOLD*)> {
public:
    /// `contents` is a terminated text, `byteCount` bytes of numbers, or null for zeros.
    ARRAY_THRESHOLD(const char* name, const void* contents, unsigned byteCount, const char* comment = nullptr,
                    const char* type = nullptr);
    ~ARRAY_THRESHOLD();

    operator char*() { return value_.data(); }
    operator char16_t*() { return reinterpret_cast<char16_t*>(value_.data()); }
    operator int*() { return reinterpret_cast<int*>(value_.data()); }
    operator float*() { return reinterpret_cast<float*>(value_.data()); }
    /// The value of a character array; always terminated.
    const char* text() const { return value_.data(); }
    /// Takes new contents as the constructor does.
    ARRAY_THRESHOLD& operator=(const void* contents);

    // An index outside the array stores nothing and reads as 0.
    void set_char(int index, char value);
    void set_wchar_t(int index, char16_t value);
    void set_int(int index, int value);
    void set_float(int index, float value);
    char get_char(int index) const;
    char16_t get_wchar_t(int index) const;
    int get_int(int index) const;
    float get_float(int index) const;

    /// Reads strings, escapes, numbers and "[element]" names into the array one after the other.
    bool set_value(const char* text);
    char* get_value();
    bool match_default() const { return value_ == default_; }

    /// A copy of the name of a "set" element, released with `free_symbol`; null when there is none.
    char* get_symbol(int index);
    static void free_symbol(char* symbol);
    /// The array that has an element of this name, whatever its case, and the element's index.
    static ARRAY_THRESHOLD* find_by_set(const char* name, int* index, int length = 0);

private:
    void ParseType();
    template <class Element>
    void Store(int index, Element value);
    template <class Element>
    Element Load(int index) const;

    std::vector<char> value_;
    unsigned size_;
    std::vector<char> default_;
    tav::ArrayFormat format_;
};

class ARRAY_LIST;

extern "C" {

/// Sets the parameter, or the element of a "set" array, of this name; a list gains an element. With a `length`, the
/// name is the first `length` characters. False when nothing matches or the text is refused.
TAV_API bool set_value(const char* name, const char* text, int length = 0);
/// The value as a text to be released with `free_value`; null when nothing matches.
TAV_API char* get_value(const char* name);
/// -1 when there is no integer parameter of this name.
TAV_API int get_int_value(const char* name);
TAV_API void free_value(char* text);
TAV_API ARRAY_LIST* get_list(const char* name);
TAV_API bool clear_list(const char* name);
/// Restores every default and empties every list.
TAV_API void default_settings();

/// Reads a parameter file; in `strict` mode an unknown name is an error. 0 when done, -1 when the file cannot be
/// opened, else the address of the failing line's text, valid until the thread reads another file.
TAV_API intptr_t read_thresholds(const char* path, bool strict);
/// `default_settings`, then a strict `read_thresholds`.
TAV_API intptr_t read_settings(const char* path);
/// Writes the saved parameters (`which` 1), the others (-1) or all. 0, or -1 when the file cannot be written.
TAV_API int write_thresholds(const char* path, bool onlyChanged, int which);
TAV_API int write_settings(const char* path, bool onlyChanged);
/// Applies arguments that are "name=value" or name a parameter file. 0, or -1 at the first that fails.
TAV_API int read_configs(int count, const char* const* arguments);
/// Applies the string values of a registry key of the machine root, then those of the user root. Returns 0.
TAV_API int read_configs_from_registry(const char* key);

TAV_API void dblmuldbl(double a, double b, float* product);
}

/// Whether neither value exceeds the other times `factor`.
TAV_API bool approximately_equal(double a, double b, double factor);
TAV_API bool approximately_equal(int32_t a, int32_t b, double factor);

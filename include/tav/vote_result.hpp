// CVoteRes: one engine's reading of a page, as the voting sees it. The text is one string without blanks; beside it
// lies an array of character boxes, the objects, each of which owns the next run of the string. Word and line ends are
// marks on the objects. A closing entry follows the last object and starts at the end of the string.
#pragma once

#include <tav/vote_object.hpp>
#include <tav/vote_string.hpp>

#include <cstdio>
#include <optional>
#include <span>
#include <vector>

class CImage;

class TAV_API CVoteRes {
public:
    static constexpr const char* kInternalCodePage = "Tulvarine Internal";

    CVoteRes();
    /// Both copy the code lists too. Assignment names the language "English" when the source names none.
    CVoteRes(const CVoteRes& other);
    CVoteRes& operator=(const CVoteRes& other);
    /// Empties all but the image and the check handle.
    void Free();

    // ---- What the result is of. Texts are copied; null is none. ----

    void SetEngine(const char* name) { engine_ = NameOf(name); }
    void SetLanguage(const char* name) { language_ = NameOf(name); }
    void SetImageName(const char* name) { imageName_ = NameOf(name); }
    void SetCodePage(const char* name) { codePage_ = NameOf(name); }
    void SetPage(UINT page) { page_ = page; }
    void SetZone(UINT zone) { zone_ = zone; }
    void SetImage(HIMG image) { image_ = image; }
    void SetCheck(void* check) { check_ = check; }

    const char* GetEngine() const { return TextOf(engine_); }
    const char* GetLanguageName() const { return TextOf(language_); }
    const char* GetImageName() const { return TextOf(imageName_); }
    const char* GetCodePage() const { return TextOf(codePage_); }
    UINT GetPage() const { return page_; }
    UINT GetZone() const { return zone_; }
    HIMG GetImage() const { return image_; }
    /// The image behind the handle, or null.
    const CImage* Image() const;
    /// The handle for word checks.
    void* GetCheck() const { return check_; }

    int GetLanguage() const { return getLanguageID(GetLanguageName()); }
    /// The language of that name, whatever its case; -1 for "?????" and 0 for any other.
    static int getLanguageID(const char* name);

    // ---- Objects. Indexes are unchecked; GetObjNum() is that of the closing entry. ----

    UINT GetObjNum() const { return static_cast<UINT>(objects_.size() - 1); }
    CVoteObj* GetObjs() { return objects_.data(); }
    const CVoteObj* GetObjs() const { return objects_.data(); }
    std::span<CVoteObj> Objects() { return {GetObjs(), GetObjNum()}; }
    std::span<const CVoteObj> Objects() const { return {GetObjs(), GetObjNum()}; }
    std::span<CVoteObj> Objects(UINT first, UINT count) { return {GetObjs() + first, count}; }
    std::span<const CVoteObj> Objects(UINT first, UINT count) const { return {GetObjs() + first, count}; }
    CVoteObj& ObjElementAt(UINT index) { return objects_[index]; }
    CVoteObj& operator[](UINT index) { return objects_[index]; }
    const CVoteObj& operator[](UINT index) const { return objects_[index]; }
    /// A copy without code lists.
    CVoteObj GetObjAt(UINT index) const { return objects_[index]; }

    // ---- Text ----

    /// The number of codes, not of objects.
    UINT GetLength() const { return string_.GetLength(); }
    WCHAR* GetString() { return string_.GetString(); }
    const WCHAR* GetString() const { return string_.GetString(); }
    WCHAR* GetString(const CVStrI& run) { return GetString() + run.start; }
    const WCHAR* GetString(const CVStrI& run) const { return GetString() + run.start; }
    /// The run of `count` objects.
    CVStrI GetStringIndex(UINT first, UINT count) const {
        return {objects_[first].stringStart, objects_[first + count].stringStart - objects_[first].stringStart};
    }
    /// Where the codes of an object start; null in a new result.
    WCHAR* GetStringIndexP(UINT index) { return GetString() + objects_[index].stringStart; }
    const WCHAR* GetStringIndexP(UINT index) const { return GetString() + objects_[index].stringStart; }

    /// The codes of `count` objects. The view lasts until objects are added or removed.
    std::u16string_view Text(UINT first, UINT count = 1) const { return string_.View(GetStringIndex(first, count)); }
    std::u16string_view Text(const CVStrI& run) const { return string_.View(run); }
    std::span<WCHAR> EditText(UINT index) { return {GetStringIndexP(index), CodeCount(index)}; }
    UINT CodeCount(UINT first, UINT count = 1) const { return GetStringIndex(first, count).length; }
    /// Both give 0 for an object without codes. FirstCode() does so for the closing entry too.
    WCHAR FirstCode(UINT index) const {
        return index < GetObjNum() && CodeCount(index) ? Text(index).front() : WCHAR{};
    }
    WCHAR LastCode(UINT index) const { return CodeCount(index) ? Text(index).back() : WCHAR{}; }

    // ---- Words. Each throws VOTE_ARRAYINDEX_INVALID for an index that is no object's. ----

    /// The run from an object through the first with one of the marks, or through the last. Moves `index` past it.
    CVStrI GetStringAt(UINT& index, UINT marks) const;
    /// The run of the word that holds an object.
    CVStrI GetWord(UINT index) const;
    /// Returns the first object of the word that holds object `*index`, and moves `*index` past that word.
    UINT GetWord(UINT* index) const;
    /// The object that holds a position of the string; GetObjNum() for the string's length.
    UINT GetObjFromString(UINT position) const;

    // ---- Changes. Appending returns the number of objects before the call. ----

    /// A letter with the box and zone of the last object joins that object.
    UINT Append(const tagLETTER& letter, UINT marks);
    /// The same, unless the last object ends a word or one of the box's four values is 0. Null codes add nothing.
    UINT Append(const CVoteObj& object, const WCHAR* codes, UINT count);
    UINT Append(UINT left, UINT top, WORD width, WORD height, int16_t baseline, const WCHAR* codes, UINT count,
                WORD zone, BYTE confidence, BYTE style, BYTE pointSize, BYTE weight, BYTE leader, UINT marks,
                DWORD engineWord);
    /// Appends objects of a result with their codes and code lists. Returns `count`.
    UINT AddObjs(const CVoteRes& source, UINT first, UINT count);
    void InsertObjs(UINT position, const CVoteRes& source, UINT first, UINT count);
    /// Inserts a copy without code lists; nothing when there are no codes.
    void InsertObj(UINT position, const CVoteObj& object, const WCHAR* codes, UINT count);
    /// Throws VOTE_ARRAYINDEX_INVALID for objects beyond the last.
    void RemoveObjs(UINT first, UINT count);

    // ---- Letters and files ----

    /// Appends an engine's letters and takes the engine's and the language's name from them. Returns `count`.
    UINT readLetters(const tagLETTER* letters, UINT count);
    /// Writes a letter for each code, at most `capacity`, and returns their number. With an image, the blanks are
    /// worked out anew from the gaps between the boxes.
    UINT write2Letters(tagLETTER* letters, UINT capacity) const;
    /// Both append the letters of an "LCS2" letter file, given by its descriptor, and return false. They throw
    /// VOTE_FILEHEADER_INVALID, VOTE_FILEREAD or VOTE_FILE_BADOBJSTRUCT.
    bool rflcs(int file);
    bool rflcs2(int file);
    /// Writes the text in a code page, with "@" for what it lacks. False without a name; throws VOTE_FILEWRITE.
    bool c2t(std::FILE* file, const char* codePage) const;

private:
    using Name = std::optional<std::string>;
    static Name NameOf(const char* text) { return text ? Name(text) : std::nullopt; }
    static const char* TextOf(const Name& name) { return name ? name->c_str() : nullptr; }

    void CopyFrom(const CVoteRes& other);
    void CheckObject(UINT index) const;
    UINT WordStart(UINT index) const;
    bool RepeatsLastBox(const CVoteObj& object) const;
    bool JoinsLast(const CVoteObj& object) const;
    CVoteObj& JoinLast(const CVoteObj& object, const WCHAR* codes, UINT count);
    CVoteObj& AppendNew(CVoteObj object, const WCHAR* codes, UINT count);
    void ShiftStarts(UINT first, UINT shift);

    /// The height of the word at `letter` in pixels, by its point sizes. Moves `letter` past the word.
    static UINT wordH(const tagLETTER*& letter, const tagLETTER* end, UINT resolution);
    static void expSpaces(tagLETTER* letters, UINT count, HIMG image);

    Name engine_;
    Name language_;
    Name imageName_;
    UINT page_ = 0;
    UINT zone_ = 0;
    HIMG image_ = nullptr;
    void* check_ = nullptr;
    CVoteString string_;
    std::vector<CVoteObj> objects_;  ///< with the closing entry
    Name codePage_ = kInternalCodePage;
};

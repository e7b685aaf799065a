// What the PDF writer "VPDFLib.dll" exports, and the settings that the library hands to it.
#pragma once

#include <tav/export.h>

#include <cstdint>

class CImage;

/// A small collection of numbers from 5 on.
class IPdfValueSet {
public:
    /// Ends an iteration, and is never stored.
    static constexpr int32_t kEnd = 4;

    virtual void Clear() = 0;
    virtual ~IPdfValueSet() = default;
    /// Values up to kEnd are ignored.
    virtual void Add(int32_t value) = 0;
    /// Removes every entry that equals the value.
    virtual void Remove(int32_t value) = 0;
    virtual int32_t First() = 0;
    virtual int32_t Next() = 0;
    /// Clear, then Add.
    virtual void Assign(int32_t value) = 0;
};

/// The options of a document. The library stores them and keeps them consistent; what the numbered ones mean is up to
/// the module. Setters of integers and flags answer the stored value. Texts are never null.
class IPdfSettings {
public:
    enum Integer { IntOption1, IntOption2, IntOption3, CompatibilityLevel, kIntegerCount };
    // clang-format off
    enum Text {
        Producer, Creator, SecurityText1, SecurityText2, SecurityText3,
        TextOption1, TextOption2, TextOption3, TextOption4, TextOption5,
        TextOption6, TextOption7, TextOption8, TextOption9, TextOption10, kTextCount
    };
    enum Flag {
        Flag1, Flag2, Flag3, Flag4, Flag5, Flag6, Flag7, Flag8, Flag9, Flag10, Flag11, Flag12,
        Flag13, Flag14, Flag15, Flag16, Flag17, Flag18, Flag19, Flag20, Flag21, Flag22, Flag23, kFlagCount
    };
    // clang-format on
    enum ValueSet { ValueSetA, ValueSetB, ValueSetC, kValueSetCount };

    /// The lengths of an encryption key, in bytes.
    static constexpr int32_t kNoKey = 0, kWeakKey = 5, kStrongKey = 16;

    virtual int32_t Set(Integer option, int32_t value) = 0;
    virtual int32_t Get(Integer option) const = 0;
    virtual void Set(Text option, const char* text) = 0;
    virtual const char* Get(Text option) const = 0;
    virtual bool Set(Flag option, bool value) = 0;
    virtual bool Get(Flag option) const = 0;
    /// Takes the values of another set; without Flag21, all but 7.
    virtual void Set(ValueSet option, IPdfValueSet& values) = 0;
    virtual IPdfValueSet& Get(ValueSet option) = 0;

    /// Rounds a length to one of the three, and answers StrongKey.
    virtual bool SetKeyLength(int32_t length) = 0;
    virtual int32_t KeyLength() const = 0;
    virtual bool StrongKey() const = 0;

    /// A list of numbers. Adding answers the new count; reading answers 0 at the end.
    virtual void ClearNumberList() = 0;
    virtual int32_t PrependNumber(int32_t number) = 0;
    virtual int32_t AppendNumber(int32_t number) = 0;
    virtual int32_t FirstNumber() = 0;
    virtual int32_t NextNumber() = 0;
    virtual int32_t NumberCount() const = 0;

    /// A list of texts. Reading answers null at the end.
    virtual void ClearTextList() = 0;
    virtual void AddToTextList(const char* text) = 0;
    virtual void StartTextList() = 0;
    virtual const char* NextOfTextList() = 0;

    /// Texts by name, in the order of the names. A name keeps its first value.
    virtual void AddPair(const char* name, const char* value) = 0;
    virtual void StartPairs() = 0;
    virtual bool NextPair(const char*& name, const char*& value) = 0;

    /// Sorted texts, each once.
    virtual void AddToTextSet(const char* text) = 0;
    virtual void StartTextSet() = 0;
    virtual const char* NextOfTextSet() = 0;

    /// Switches Flag4 off unless Flag3 is on.
    virtual void Normalise() = 0;
    /// Switches off what the CompatibilityLevel does not have.
    virtual void ApplyLevel() = 0;
    /// Goes to level 0 without switching off what that lacks.
    virtual void ResetLevel() = 0;
    /// Flag13 to Flag16 become Flag12 down to Flag9.
    virtual void MirrorFlags() = 0;
    /// Takes all options of `other`; its lists are added to the present ones.
    virtual void CopyFrom(IPdfSettings& other) = 0;
    /// Leaves the value sets, the collections of texts, and TextOption6 to TextOption10 as they are.
    virtual void SetDefaults() = 0;

protected:
    ~IPdfSettings() = default;
};

/// A document that is being written. Sizes are in points; operations answer 0 on success.
class PdfCapiInstance {
public:
    /// The last call. A document that was not finished stays incomplete.
    virtual void Release() = 0;
    virtual int Finish() = 0;
    virtual int BeginPage(int32_t width, int32_t height) = 0;
    /// The origin is the lower left corner of the page.
    virtual int PlaceImage(const char* name, CImage& image, double left, double top, double right, double bottom) = 0;

protected:
    ~PdfCapiInstance() = default;
};

extern "C" {

/// Optional; called after each load.
TAV_API void InitLib();
/// 0 on success. The settings live only during the call.
TAV_API int CreatePDFCapiInstance(const char* path, IPdfSettings* settings, PdfCapiInstance** document);
}

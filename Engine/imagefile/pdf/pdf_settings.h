// The options that the PDF writer module is given for a document.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tav/pdf_writer_module.hpp>
#include <vector>

namespace tav {

// A list in order of insertion with one cursor, which is copied along with the values.
class PdfValueSet final : public IPdfValueSet {
public:
    // Passing kEnd makes an empty set, since Add ignores it.
    explicit PdfValueSet(int32_t value) { Add(value); }

    void Clear() override { values_.clear(); }
    void Add(int32_t value) override;
    // Takes out every occurrence of the value, as Add lets duplicates in.
    void Remove(int32_t value) override { std::erase(values_, value); }
    int32_t First() override;
    // Once the end is reached, further calls keep giving kEnd until First rewinds, unless values
    // are added.
    int32_t Next() override { return next_ < values_.size() ? values_[next_++] : kEnd; }
    void Assign(int32_t value) override;

private:
    std::vector<int32_t> values_;
    size_t next_ = 0;
};

// Options are looked up with at(), so one outside its range throws std::out_of_range instead of
// touching other memory.
class PdfSettings final : public IPdfSettings {
public:
    PdfSettings() { SetDefaults(); }

    int32_t Set(Integer option, int32_t value) override { return integers_.at(option) = value; }
    int32_t Get(Integer option) const override { return integers_.at(option); }
    void Set(Text option, const char* text) override;
    // The pointer leads into the stored string, so it must not be kept beyond the next change of
    // that option.
    const char* Get(Text option) const override { return texts_.at(option).c_str(); }
    bool Set(Flag option, bool value) override { return flags_.at(option) = value; }
    bool Get(Flag option) const override { return flags_.at(option); }
    void Set(ValueSet option, IPdfValueSet& values) override;
    // Hands out the stored set itself. Values added through it bypass the Flag21 filter that Set
    // applies.
    IPdfValueSet& Get(ValueSet option) override { return valueSets_.at(option); }

    bool SetKeyLength(int32_t length) override;
    int32_t KeyLength() const override { return keyLength_; }
    bool StrongKey() const override { return keyLength_ == kStrongKey; }

    void ClearNumberList() override { numbers_.clear(); }
    int32_t PrependNumber(int32_t number) override;
    int32_t AppendNumber(int32_t number) override;
    int32_t FirstNumber() override;
    // 0 means the end, so a 0 stored in the list looks like the end to a caller, and
    // CopyCollections stops there.
    int32_t NextNumber() override { return nextNumber_ < numbers_.size() ? numbers_[nextNumber_++] : 0; }
    int32_t NumberCount() const override { return static_cast<int32_t>(numbers_.size()); }

    void ClearTextList() override { textList_.clear(); }
    void AddToTextList(const char* text) override;
    void StartTextList() override { nextText_ = 0; }
    const char* NextOfTextList() override;

    void AddPair(const char* name, const char* value) override;
    void StartPairs() override { lastPairName_.reset(); }
    bool NextPair(const char*& name, const char*& value) override;

    void AddToTextSet(const char* text) override;
    void StartTextSet() override { lastOfTextSet_.reset(); }
    const char* NextOfTextSet() override;

    void Normalise() override;
    void ApplyLevel() override;
    void ResetLevel() override;
    void MirrorFlags() override;
    void CopyFrom(IPdfSettings& other) override;
    void SetDefaults() override;

private:
    /// The value that sets may hold only while Flag21 is on.
    static constexpr int32_t kValueOfFlag21 = 7;

    void CopyCollections(IPdfSettings& other);

    std::array<int32_t, kIntegerCount> integers_{};
    std::array<std::string, kTextCount> texts_;
    std::array<bool, kFlagCount> flags_{};
    // The first set starts empty and the others with the value tied to Flag21, which fits that
    // flag being on by default. SetDefaults does not restore them.
    std::array<PdfValueSet, kValueSetCount> valueSets_{PdfValueSet(IPdfValueSet::kEnd), PdfValueSet(kValueOfFlag21),
                                                       PdfValueSet(kValueOfFlag21)};
    int32_t keyLength_ = kNoKey;

    std::deque<int32_t> numbers_;
    // An index, because adding to a deque invalidates its iterators.
    size_t nextNumber_ = 0;
    std::deque<std::string> textList_;
    size_t nextText_ = 0;
    std::map<std::string, std::string> pairs_;
    // Empty before the first step of a walk. An empty string could not say that, as it may itself
    // be a name.
    std::optional<std::string> lastPairName_;
    std::set<std::string> textSet_;
    std::optional<std::string> lastOfTextSet_;
};

}  // namespace tav

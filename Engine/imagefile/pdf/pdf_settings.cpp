/*
 * Holds the options for a PDF document and keeps them consistent with one another. Single options
 * are plain array entries, while the collections are walked with a cursor that lives in the
 * object, so each collection allows one walk at a time. ApplyLevel and Normalise only take options
 * away: they turn flags off, weaken the key or empty texts. The setters do not call them, so they
 * must be called after the options have been changed.
 */
#include "imagefile/pdf/pdf_settings.h"

#include "platform/text.h"

namespace tav {
namespace {

using enum IPdfSettings::Flag;

constexpr IPdfSettings::Flag kFlagsOffByDefault[] = {Flag1, Flag17, Flag18, Flag19, Flag20, Flag22, Flag23};

struct LevelRule {
    IPdfSettings::Flag flag;
    uint32_t firstLevel;
};
// A flag is turned off when the level is below its number. Level 3 leaves Flag21, Flag4, Flag17
// and Flag18 as they are and clears Flag19, Flag20, Flag22 and Flag23.
constexpr LevelRule kLevelRules[] = {{Flag21, 2}, {Flag4, 2},  {Flag17, 3}, {Flag18, 3},
                                     {Flag19, 4}, {Flag20, 4}, {Flag22, 4}, {Flag23, 5}};
constexpr uint32_t kFirstLevelWithKey = 1;
constexpr uint32_t kFirstLevelWithStrongKey = 4;

}  // namespace

// kEnd marks the end of a walk, so it cannot be a member; it and anything below it are ignored.
// Duplicates are kept.
void PdfValueSet::Add(int32_t value) {
    if (value > kEnd) values_.push_back(value);
}

int32_t PdfValueSet::First() {
    next_ = 0;
    return Next();
}

void PdfValueSet::Assign(int32_t value) {
    Clear();
    Add(value);
}

void PdfSettings::Set(Text option, const char* text) { texts_.at(option) = TextOrEmpty(text); }

void PdfSettings::Set(ValueSet option, IPdfValueSet& values) {
    // Collected in a copy first, so `values` may be the very set that is being replaced. The walk
    // moves the cursor of `values`.
    PdfValueSet copy(IPdfValueSet::kEnd);
    for (int32_t value = values.First(); value != IPdfValueSet::kEnd; value = values.Next()) copy.Add(value);
    // Checked only at this moment: turning Flag21 off later does not take the value out of sets
    // already stored.
    if (!Get(Flag21)) copy.Remove(kValueOfFlag21);
    valueSets_.at(option) = copy;
}

bool PdfSettings::SetKeyLength(int32_t length) {
    // Whatever length is asked for, one of three values is stored; a length between 0 and
    // kStrongKey becomes kWeakKey.
    keyLength_ = length == 0 ? kNoKey : length < kStrongKey ? kWeakKey : kStrongKey;
    return StrongKey();
}

int32_t PdfSettings::PrependNumber(int32_t number) {
    // The cursor is an index and does not move along. In a walk of 5, 6 that has just given 5,
    // prepending 9 makes NextNumber give 5 again.
    numbers_.push_front(number);
    return NumberCount();
}

int32_t PdfSettings::AppendNumber(int32_t number) {
    numbers_.push_back(number);
    return NumberCount();
}

int32_t PdfSettings::FirstNumber() {
    nextNumber_ = 0;
    return NextNumber();
}

void PdfSettings::AddToTextList(const char* text) { textList_.emplace_back(TextOrEmpty(text)); }

const char* PdfSettings::NextOfTextList() {
    // Appending to a deque does not move its elements, so the pointer holds until the list is
    // cleared.
    return nextText_ < textList_.size() ? textList_[nextText_++].c_str() : nullptr;
}

void PdfSettings::AddPair(const char* name, const char* value) {
    // The first value of a name wins: adding ("a", "1") and then ("a", "2") leaves "1".
    pairs_.emplace(TextOrEmpty(name), TextOrEmpty(value));
}

bool PdfSettings::NextPair(const char*& name, const char*& value) {
    // The walk goes in the order of the names and resumes after the last one given. A pair added
    // meanwhile is met only if its name sorts after that.
    const auto next = lastPairName_ ? pairs_.upper_bound(*lastPairName_) : pairs_.begin();
    if (next == pairs_.end()) return false;
    lastPairName_ = next->first;
    name = next->first.c_str();
    value = next->second.c_str();
    return true;
}

void PdfSettings::AddToTextSet(const char* text) { textSet_.emplace(TextOrEmpty(text)); }

const char* PdfSettings::NextOfTextSet() {
    const auto next = lastOfTextSet_ ? textSet_.upper_bound(*lastOfTextSet_) : textSet_.begin();
    if (next == textSet_.end()) return nullptr;
    lastOfTextSet_ = *next;
    return next->c_str();
}

void PdfSettings::Normalise() {
    // Flag4 may be on only together with Flag3.
    if (!Get(Flag3)) Set(Flag4, false);
}

void PdfSettings::ApplyLevel() {
    // As an unsigned number a negative level becomes a very large one, and so restricts nothing.
    const auto level = static_cast<uint32_t>(Get(CompatibilityLevel));
    if (level < kFirstLevelWithKey) {
        for (const Text text : {SecurityText1, SecurityText2, SecurityText3}) Set(text, "");
        keyLength_ = kNoKey;
    }
    if (level < kFirstLevelWithStrongKey && StrongKey()) keyLength_ = kWeakKey;
    for (const LevelRule& rule : kLevelRules) {
        if (level < rule.firstLevel) Set(rule.flag, false);
    }
    Normalise();
}

void PdfSettings::ResetLevel() {
    Set(CompatibilityLevel, 0);
    Normalise();
}

void PdfSettings::MirrorFlags() {
    // The flags are mirrored around the middle of 9 to 16, so the two numbers of each pair add up
    // to 25.
    Set(Flag13, Get(Flag12));
    Set(Flag14, Get(Flag11));
    Set(Flag15, Get(Flag10));
    Set(Flag16, Get(Flag9));
}

void PdfSettings::CopyCollections(IPdfSettings& other) {
    // The value sets are replaced, whereas numbers, pairs and texts are added to those already
    // here. The walks leave the cursors of `other` at their ends.
    for (const ValueSet set : {ValueSetA, ValueSetB, ValueSetC}) Set(set, other.Get(set));
    for (int32_t number = other.FirstNumber(); number != 0; number = other.NextNumber()) AppendNumber(number);
    other.StartPairs();
    for (const char *name, *value; other.NextPair(name, value);) AddPair(name, value);
    other.StartTextSet();
    while (const char* text = other.NextOfTextSet()) AddToTextSet(text);
    other.StartTextList();
    while (const char* text = other.NextOfTextList()) AddToTextList(text);
}

void PdfSettings::CopyFrom(IPdfSettings& other) {
    // Copying from itself would append to the number list while walking it, and the walk would
    // never reach the end.
    if (&other == this) return;
    // First, because it is this object's own Flag21 that filters the value sets.
    CopyCollections(other);
    for (int option = 0; option < kIntegerCount; ++option) integers_[option] = other.Get(static_cast<Integer>(option));
    for (int option = 0; option < kTextCount; ++option) texts_[option] = other.Get(static_cast<Text>(option));
    for (int option = 0; option < kFlagCount; ++option) flags_[option] = other.Get(static_cast<Flag>(option));
    SetKeyLength(other.KeyLength());
}

void PdfSettings::SetDefaults() {
    ClearNumberList();
    integers_.fill(0);
    Set(IntOption2, 2);
    for (const Text text : {TextOption1, TextOption2, TextOption3, TextOption4, TextOption5, SecurityText1,
                            SecurityText2, SecurityText3}) {
        Set(text, "");
    }
    Set(Producer, "Quillmar PDF Library");
    Set(Creator, "VPDFLib");
    // All flags go on first, then the exceptions off. Flag3 stays on, so the closing Normalise
    // leaves Flag4 on too.
    flags_.fill(true);
    for (const Flag flag : kFlagsOffByDefault) Set(flag, false);
    keyLength_ = kNoKey;
    // These three collections are only rewound; their content stays, unlike that of the number
    // list.
    StartTextList();
    StartPairs();
    StartTextSet();
    Normalise();
}

}  // namespace tav

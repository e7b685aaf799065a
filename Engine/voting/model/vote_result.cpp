// A result's objects and string: copying, finding words, appending, inserting and removing.
#include <tav/languages.h>

#include <cstring>
#include <tav/image.hpp>
#include <tav/vote_result.hpp>

#include "platform/text.h"

namespace {

// Copying the vector directly would not go through CopyObj, which is what brings the lists along,
// so the copies are filled one by one.
std::vector<CVoteObj> CopyWithLists(std::span<const CVoteObj> objects) {
    std::vector<CVoteObj> copies(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) copies[i].CopyObj(objects[i]);
    return copies;
}

}  // namespace

// The vector always holds one entry more than there are objects. This closing entry starts where
// the string ends, so the run of each object, the last included, reaches up to the start of the
// next entry.
CVoteRes::CVoteRes() : objects_(1) {}

CVoteRes::CVoteRes(const CVoteRes& other) { CopyFrom(other); }

CVoteRes& CVoteRes::operator=(const CVoteRes& other) {
    if (this == &other) return *this;
    CopyFrom(other);
    if (!language_) language_ = "English";
    return *this;
}

// The closing entry comes along with the objects, so the copy constructor need not create one. The
// image and check handles are copied as handles: both results then refer to the same image and
// checker.
void CVoteRes::CopyFrom(const CVoteRes& other) {
    engine_ = other.engine_;
    language_ = other.language_;
    imageName_ = other.imageName_;
    page_ = other.page_;
    zone_ = other.zone_;
    image_ = other.image_;
    check_ = other.check_;
    string_ = other.string_;
    objects_ = CopyWithLists(other.objects_);
    codePage_ = other.codePage_;
}

void CVoteRes::Free() {
    string_.Empty();
    // Leaves the closing entry in place, as appending writes into it. The image and check handles
    // stay set.
    objects_ = std::vector<CVoteObj>(1);
    engine_ = language_ = imageName_ = std::nullopt;
    page_ = zone_ = 0;
    codePage_ = kInternalCodePage;
}

const CImage* CVoteRes::Image() const { return image_ ? CImage::CheckHandle(image_) : nullptr; }

int CVoteRes::getLanguageID(const char* name) {
    if (!name) return LANG_ENGLISH;
    for (int language = 0; language < LANG_COUNT; ++language) {
        LANGUAGEINFO info;
        if (ChrGetLanguageInfo(language, &info) == TAV_OK && tav::EqualsIgnoringCase(name, info.name)) return language;
    }
    // Reached only when no language has this name. Five question marks mean no language; any other
    // unknown name, like a null one, counts as English.
    return std::strcmp(name, "?????") == 0 ? LANG_NONE : LANG_ENGLISH;
}

// ---- Words ----

void CVoteRes::CheckObject(UINT index) const {
    if (index >= GetObjNum()) throw VOTE_ARRAYINDEX_INVALID;
}

UINT CVoteRes::WordStart(UINT index) const {
    CheckObject(index);
    while (index > 0 && !objects_[index - 1].EndsWord()) --index;
    return index;
}

// Returns the run from `index` through the first object that has any of the marks, and moves
// `index` behind it. At least one object is taken, and the last object ends the run even without a
// mark.
CVStrI CVoteRes::GetStringAt(UINT& index, UINT marks) const {
    CheckObject(index);
    const UINT first = index;
    do {
        ++index;
    } while (index < GetObjNum() && !(objects_[index - 1].marks & marks));
    return GetStringIndex(first, index - first);
}

CVStrI CVoteRes::GetWord(UINT index) const {
    UINT first = WordStart(index);
    return GetStringAt(first, VOTE_MARK_WORD_END);
}

// Returns the first object of the word and moves *index behind its last one, so a caller can go on
// with the next word. *index may point into the middle of the word.
UINT CVoteRes::GetWord(UINT* index) const {
    const UINT first = WordStart(*index);
    GetStringAt(*index, VOTE_MARK_WORD_END);
    return first;
}

UINT CVoteRes::GetObjFromString(UINT position) const {
    const UINT count = GetObjNum();
    if (count == 0 || GetLength() == 0 || position > GetLength()) throw VOTE_ARRAYINDEX_INVALID;
    // Guesses the object by proportion, in 64 bits so that the product cannot overflow, and then
    // walks to the right one. With starts 0, 1, 4, 5 and a closing 6, position 3 gives the guess 4
    // * 3 / 6 = 2; that object starts at 4, so the walk goes back to object 1. A position equal to
    // the length gives the closing entry.
    auto index = static_cast<UINT>(uint64_t{count} * position / GetLength());
    if (position > objects_[index].stringStart) {
        while (index < count && position >= objects_[index + 1].stringStart) ++index;
    } else {
        while (position < objects_[index].stringStart) --index;
    }
    return index;
}

// ---- Appending ----

bool CVoteRes::RepeatsLastBox(const CVoteObj& object) const {
    return GetObjNum() > 0 && Objects().back().zone == object.zone && Objects().back().Rect() == object.Rect();
}

bool CVoteRes::JoinsLast(const CVoteObj& object) const {
    // A box with a zero in any of these four fields is never joined, nor is anything joined to an
    // object that ends its word. Append for a letter asks RepeatsLastBox alone and has neither
    // limit.
    return object.left && object.top && object.width && object.height && RepeatsLastBox(object) &&
           !Objects().back().EndsWord();
}

/// Gives the last object the codes, and of `object` what every way of appending takes over.
CVoteObj& CVoteRes::JoinLast(const CVoteObj& object, const WCHAR* codes, UINT count) {
    string_.Append(codes, count);
    // Moving the closing entry to the new end of the string is what makes the run of the last
    // object longer; its own start stays.
    objects_.back().stringStart = GetLength();

    CVoteObj& last = Objects().back();
    last.baseline = std::max(last.baseline, object.baseline);
    last.confidence = object.confidence;
    last.style = object.style;
    last.pointSize = std::max(last.pointSize, object.pointSize);
    last.weight = object.weight;
    last.marks |= object.marks;
    last.leader |= object.leader;
    last.engineWord |= object.engineWord;
    return last;
}

CVoteObj& CVoteRes::AppendNew(CVoteObj object, const WCHAR* codes, UINT count) {
    // The old closing entry turns into the new object, and a fresh one is added behind it. Its
    // start is taken after the string has grown.
    object.stringStart = string_.Append(codes, count);
    objects_.back() = std::move(object);
    objects_.emplace_back().stringStart = GetLength();
    return Objects().back();
}

UINT CVoteRes::Append(const tagLETTER& letter, UINT marks) {
    const UINT countBefore = GetObjNum();
    const CVoteObj object(letter, marks);
    if (RepeatsLastBox(object)) {
        CVoteObj& last = JoinLast(object, &letter.code, 1);
        last.wordBreakLevel = object.wordBreakLevel;
        last.hardBreak |= object.hardBreak;
        last.engineHint |= object.engineHint;
        last.dropCap |= object.dropCap;
    } else {
        AppendNew(object, &letter.code, 1);
    }

    CVoteObj& last = Objects().back();
    // The place of the code just appended within its object, which is also its index in the lists.
    // If the object starts at 10 and the string is now 12 long, this is 1, the second code of the
    // object.
    const UINT position = GetLength() - 1 - last.stringStart;
    if (letter.alternatives[0]) last.SetListEntry(VOTE_LIST_FIRST_ALTERNATIVE, position, letter.alternatives[0]);
    if (letter.alternatives[1]) last.SetListEntry(VOTE_LIST_SECOND_ALTERNATIVE, position, letter.alternatives[1]);
    // The count from before is the index of the new object if one was added; if the letter was
    // joined, it is one past the object that took it.
    return countBefore;
}

UINT CVoteRes::Append(const CVoteObj& object, const WCHAR* codes, UINT count) {
    const UINT countBefore = GetObjNum();
    if (!codes) return countBefore;
    if (JoinsLast(object)) {
        CVoteObj& last = JoinLast(object, codes, count);
        last.wordBreakLevel = object.wordBreakLevel;
        last.hardBreak |= object.hardBreak;
        last.spareMark |= object.spareMark;
        last.outsideFilter |= object.outsideFilter;
        last.engineHint |= object.engineHint;
    } else {
        AppendNew(object, codes, count);
    }
    return countBefore;
}

UINT CVoteRes::Append(UINT left, UINT top, WORD width, WORD height, int16_t baseline, const WCHAR* codes, UINT count,
                      WORD zone, BYTE confidence, BYTE style, BYTE pointSize, BYTE weight, BYTE leader, UINT marks,
                      DWORD engineWord) {
    const UINT countBefore = GetObjNum();
    if (!codes) return countBefore;
    CVoteObj object({left, top, width, height}, baseline, {}, zone, confidence, style, pointSize, weight, marks);
    // The mask is shifted down to the lowest bits, so a leader too large for its field in a letter
    // loses the excess bits.
    object.leader = leader & (TAV_LETTER_LEADER_MASK >> TAV_LETTER_LEADER_SHIFT);
    object.engineWord = engineWord;
    if (JoinsLast(object)) {
        JoinLast(object, codes, count);
    } else {
        AppendNew(object, codes, count);
    }
    return countBefore;
}

// ---- Inserting and removing ----

/// Moves the runs from object `first` on, and the closing entry. A shift to the left wraps around.
void CVoteRes::ShiftStarts(UINT first, UINT shift) {
    // With an unsigned shift, moving left by 3 means adding the wrapped value of -3: a start of 9
    // becomes 6.
    for (CVoteObj& object : std::span(objects_).subspan(first)) object.stringStart += shift;
}

UINT CVoteRes::AddObjs(const CVoteRes& source, UINT first, UINT count) {
    InsertObjs(GetObjNum(), source, first, count);
    return count;
}

void CVoteRes::InsertObjs(UINT position, const CVoteRes& source, UINT first, UINT count) {
    if (count == 0) return;
    if (position > GetObjNum() || uint64_t{first} + count > source.GetObjNum()) throw VOTE_ARRAYINDEX_INVALID;
    const CVStrI run = source.GetStringIndex(first, count);
    // For a position at the end this reads the closing entry and so gives the end of the string,
    // which is how AddObjs appends.
    const UINT start = objects_[position].stringStart;
    std::vector<CVoteObj> copies = CopyWithLists(source.Objects(first, count));
    // Moves the copies from their place in the source to their place here: with run.start 20 and
    // start 5, an object at 23 comes to 8. A negative difference wraps around and still adds up
    // correctly.
    for (CVoteObj& copy : copies) copy.stringStart += start - run.start;

    string_.Insert(start, source.GetString(run), run.length);
    // The shift must come before the insertion, while `position` still names the first object
    // behind the gap; afterwards it would move the copies, whose starts are already right.
    ShiftStarts(position, run.length);
    objects_.insert(objects_.begin() + position, std::move_iterator(copies.begin()), std::move_iterator(copies.end()));
}

void CVoteRes::InsertObj(UINT position, const CVoteObj& object, const WCHAR* codes, UINT count) {
    if (!codes || count == 0) return;
    if (position > GetObjNum()) throw VOTE_ARRAYINDEX_INVALID;
    CVoteObj copy = object;
    copy.stringStart = objects_[position].stringStart;
    string_.Insert(copy.stringStart, codes, count);
    ShiftStarts(position, count);
    objects_.insert(objects_.begin() + position, std::move(copy));
}

void CVoteRes::RemoveObjs(UINT first, UINT count) {
    if (uint64_t{first} + count > GetObjNum()) throw VOTE_ARRAYINDEX_INVALID;
    // The run is worked out from the starts, so it has to be fetched before the objects are
    // erased. After the erasure `first` names the first entry behind the gap, and the shift closes
    // it up to the closing entry.
    const CVStrI run = GetStringIndex(first, count);
    string_.Remove(run.start, run.length);
    objects_.erase(objects_.begin() + first, objects_.begin() + first + count);
    ShiftStarts(first, -run.length);
}

// A result from an engine's letters or from a letter file, and back into letters.
#include <sys/stat.h>
#include <tav/languages.h>
#include <unistd.h>

#include <tav/letter.hpp>
#include <tav/vote_result.hpp>

#include "platform/byte_order.h"

using namespace tav;

namespace {

constexpr const char* kUnknown = "unknown";

/// By recognition module.
constexpr const char* kEngineNames[] = {
    "Auto was",       "Tamo",    "Zorrel", "Dotmatrix",       "Barcode",   "OMR",    "Hand Numeral",
    "re Recognition", "Braille", "Matrix", "Seaport barcode", "Full Vote", "Kelvex", "Plinx"};

// The magic and the four-byte count that follows it fill the header of eight bytes, so the letter
// at index i lies at 8 + i * sizeof(tagLETTER).
constexpr std::string_view kFileMagic = "LCS2";
constexpr off_t kFileHeaderBytes = 8;
constexpr UINT kLettersPerRead = 1820;

const char* EngineName(const tagLETTER& letter) {
    // The number from the letter indexes the table of names, so the order of that table must
    // follow the numbering of the engines. A number past its end gives "unknown" instead of a read
    // beyond the array.
    const size_t engine = Engine(letter);
    return engine < std::size(kEngineNames) ? kEngineNames[engine] : kUnknown;
}

const char* LanguageName(const tagLETTER& letter) {
    LANGUAGEINFO info;
    const bool known = letter.language >= 0 && letter.language < LANG_COUNT;
    return known && ChrGetLanguageInfo(letter.language, &info) == TAV_OK ? info.name : kUnknown;
}

void SetNames(CVoteRes& result, const char* engine, const char* language) {
    result.SetImageName(nullptr);
    result.SetEngine(engine);
    result.SetLanguage(language);
    result.SetCodePage(CVoteRes::kInternalCodePage);
}

/// The last letter only tells whether the one before it ends a word.
void AppendAllButLast(CVoteRes& result, std::span<const tagLETTER> letters) {
    // Writing the condition as i + 1 < size keeps an empty span from wrapping around. The blank
    // belongs to the following letter, so a word end can only be marked by looking ahead; at a
    // line end CVoteObj's constructor decides from the hyphen whether the word ends too.
    for (size_t i = 0; i + 1 < letters.size(); ++i) {
        const bool blankFollows = !EndsLine(letters[i]) && HasSpaceBefore(letters[i + 1]);
        result.Append(letters[i], blankFollows ? VOTE_MARK_WORD_END : 0);
    }
}

// ---- Writing ----

/// The alternatives of a changed object are what the other engines read, as far as that says anything new.
void WriteRivals(tagLETTER& letter, const CVoteObj& object, UINT position) {
    int written = 0;
    for (VoteList list : {VOTE_LIST_FIRST_RIVAL, VOTE_LIST_SECOND_RIVAL}) {
        const WCHAR rival = object.ListEntry(list, position);
        // The letter arrives with both alternatives zero, so the comparison with alternatives[0]
        // matters only for the second rival: if both rivals read the same code, it is written
        // once. Because `written` counts accepted rivals only, a lone second rival moves up to the
        // first place.
        if (rival == 0 || rival == CHR_REJECTED || rival == letter.code || rival == letter.alternatives[0]) continue;
        letter.alternatives[written++] = rival;
    }
}

tagLETTER LetterOf(const CVoteObj& object, std::u16string_view codes, UINT position) {
    tagLETTER letter{};
    // GetLetter resets marks and overwrites info, so it has to run before the lines that adjust
    // them. It does not supply the code or the alternatives.
    object.GetLetter(letter);
    if (object.engineWord == VOTE_NO_ENGINE_WORD) letter.info = 0;
    letter.code = codes[position];
    // An object may hold several codes in one box; only the last of them may carry the line end,
    // or the line would break inside the object.
    if (position + 1 == codes.size()) CVoteObj::GetBorderFlags(letter, object.marks);
    if (object.IsChangedByVote()) {
        letter.marks |= TAV_MARK_CHANGED_BY_VOTE;
        WriteRivals(letter, object, position);
    } else {
        letter.alternatives[0] = object.ListEntry(VOTE_LIST_FIRST_ALTERNATIVE, position);
        letter.alternatives[1] = object.ListEntry(VOTE_LIST_SECOND_ALTERNATIVE, position);
    }
    return letter;
}

/// A word that the vote changed may be put together from several engines: it is suspect as a whole or not at all.
void SettleSuspicion(std::span<const CVoteObj> word, std::span<tagLETTER> letters) {
    // Without a changed object the letters keep the suspicion that each got from its own object.
    if (std::ranges::none_of(word, &CVoteObj::IsChangedByVote)) return;
    const bool suspect = std::ranges::any_of(word, &CVoteObj::InSuspectWord);
    for (tagLETTER& letter : letters) SetBits(letter.doubt, TAV_DOUBT_SUSPECT_WORD, suspect);
}

// ---- Letter files ----

bool ReadAt(int file, off_t offset, void* buffer, size_t size) {
    // A short read counts as a failure, just like an error, so a truncated file is never taken for
    // a complete one. The file position is left wherever the read ended.
    return lseek(file, offset, SEEK_SET) == offset && read(file, buffer, size) == static_cast<ssize_t>(size);
}

bool StartsWithMagic(int file) {
    char magic[kFileMagic.size()];
    return ReadAt(file, 0, magic, sizeof magic) && std::string_view(magic, sizeof magic) == kFileMagic;
}

bool MixesEngines(const CVoteRes& result) {
    const auto engineOf = [](const CVoteObj& object) { return kInfoEngine.Get(object.engineWord); };
    const auto objects = result.Objects();
    return std::ranges::adjacent_find(objects, std::not_equal_to(), engineOf) != objects.end();
}

}  // namespace

UINT CVoteRes::readLetters(const tagLETTER* letters, UINT count) {
    if (count == 0) {
        SetNames(*this, kUnknown, kUnknown);
        return 0;
    }
    SetNames(*this, EngineName(letters[0]), LanguageName(letters[0]));
    objects_.reserve(objects_.size() + count);
    AppendAllButLast(*this, {letters, count});
    // Nothing follows the last letter, so it is closed as the end of both word and line. c2t
    // relies on such a line end to stop.
    Append(letters[count - 1], VOTE_MARK_BORDERS);
    return count;
}

UINT CVoteRes::write2Letters(tagLETTER* letters, UINT capacity) const {
    UINT written = 0;
    UINT wordObject = 0;
    UINT wordLetter = 0;
    for (UINT index = 0; index < GetObjNum() && written < capacity; ++index) {
        const std::u16string_view codes = Text(index);
        for (UINT position = 0; position < codes.size() && written < capacity; ++position, ++written) {
            letters[written] = LetterOf(objects_[index], codes, position);
            // The first letter of each word but the first gets one blank. With two words of two
            // letters, letter 2 gets it, as wordLetter is then 2. A word broken at a line end has
            // not ended yet, so its continuation gets none.
            letters[written].spaces = wordObject > 0 && written == wordLetter;
        }
        // Suspicion can be settled only here, when all objects of the word are known, since one
        // suspect object at its end also affects the letters already written.
        if (objects_[index].EndsWord()) {
            SettleSuspicion(Objects(wordObject, index + 1 - wordObject), {letters + wordLetter, letters + written});
            wordObject = index + 1;
            wordLetter = written;
        }
    }
    // The single blanks must be in place before this call, because expSpaces finds the words by
    // them. Without an image it leaves them as they are.
    expSpaces(letters, written, image_);
    return written;
}

bool CVoteRes::rflcs(int file) {
    if (file < 0) throw VOTE_FILEHEADER_INVALID;
    const off_t position = lseek(file, 0, SEEK_CUR);
    const bool known = StartsWithMagic(file);
    lseek(file, position, SEEK_SET);
    if (!known) throw VOTE_FILE_BADOBJSTRUCT;
    return rflcs2(file);
}

bool CVoteRes::rflcs2(int file) {
    if (file < 0) throw VOTE_FILEHEADER_INVALID;
    const off_t position = lseek(file, 0, SEEK_CUR);
    struct stat status;
    if (fstat(file, &status) != 0 || !StartsWithMagic(file)) throw VOTE_FILE_BADOBJSTRUCT;
    BYTE countField[4];
    if (!ReadAt(file, kFileMagic.size(), countField, sizeof countField)) throw VOTE_FILEREAD;
    const UINT count = LoadLittle<UINT>(countField);
    if (count == 0) return false;
    const auto offsetOf = [](UINT letter) { return kFileHeaderBytes + off_t{letter} * off_t{sizeof(tagLETTER)}; };
    // The count comes from the file, so it is checked against the file's size before any letter is
    // read. The offset is computed in off_t, not in UINT.
    if (status.st_size < offsetOf(count)) throw VOTE_FILE_BADOBJSTRUCT;

    // Each chunk starts with the last letter of the one before.
    std::vector<tagLETTER> chunk;
    bool voted = false;
    UINT first = 0;
    do {
        chunk.resize(std::min(kLettersPerRead, count - first));
        if (!ReadAt(file, offsetOf(first), chunk.data(), std::span(chunk).size_bytes())) throw VOTE_FILEREAD;
        voted = voted || std::ranges::any_of(chunk, IsChangedByVote);
        AppendAllButLast(*this, chunk);
        // Advancing by one less than was read makes the chunks overlap by one letter. With 1821
        // letters the first chunk appends 0 to 1818, the second reads 1819 and 1820 and appends
        // 1819, and 1820 is left for the final Append. A single letter is read once and the loop
        // ends.
        first += static_cast<UINT>(chunk.size() - 1);
    } while (first + 1 < count);
    const tagLETTER& last = chunk.back();
    Append(last, VOTE_MARK_BORDERS);

    // The names can be chosen only after all letters are in: one changed letter, or two
    // neighbouring objects from different engines, is enough for "Voted".
    SetNames(*this, voted || MixesEngines(*this) ? "Voted" : EngineName(last), LanguageName(last));
    lseek(file, position, SEEK_SET);
    return false;
}

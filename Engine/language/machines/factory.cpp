// The recipes of the dictionary machine and the number machine.
#include <tav/machines.hpp>
#include <tav/pfsm_factory.hpp>

#include "language/machines/building.h"

using namespace tav;

namespace {

// Counts the parts after the first word, so a compound has at most eleven in all.
constexpr int kMostGermanCompoundParts = 10;

/// A word that loses its last vowel before certain letters: "l'arbre".
struct Elision {
    const WCHAR* stem;
    // The letters with which the word after the apostrophe may begin. They are listed small;
    // WithElisions lets capitals through as well.
    const WCHAR* before;
};

constexpr WCHAR kVowels[] = u"oôaâueéêiî";
constexpr WCHAR kVowelsAndY[] = u"oôaâueéêiîy";
constexpr WCHAR kVowelsAndH[] = u"oôaâueéêiîh";
constexpr WCHAR kVowelsHAndY[] = u"oôaâueéêiîhy";

constexpr Elision kElisions[] = {
    {u"jusqu", kVowels},  {u"presqu", kVowels}, {u"puisqu", kVowels},     {u"quelqu", kVowels}, {u"quoiqu", kVowels},
    {u"d", kVowelsHAndY}, {u"j", kVowelsAndY},  {u"m", kVowelsAndY},      {u"n", kVowelsAndY},  {u"qu", kVowelsAndY},
    {u"s", kVowelsAndY},  {u"t", kVowelsAndY},  {u"lorsqu", kVowelsAndH}, {u"l", kVowelsHAndY},
};

// The notation of the recipes. Each gives null when a part is null, except for Either, which then gives the other.

PFSM* Seq(PFSM* only) { return only; }
// Nests to the right, the shape that make_seq_pfsm also keeps. A null anywhere passes outwards
// through each Join, which drops the parts that nobody holds.
PFSM* Seq(PFSM* first, auto*... rest) { return Join<SEQ_PFSM>(first, Seq(rest...)); }
PFSM* Either(PFSM* first, PFSM* second) { return make_alt_pfsm(first, second); }
PFSM* Both(PFSM* first, PFSM* second) { return Join<PAR_PFSM>(first, second); }
PFSM* Optional(PFSM* part) { return Adapt<OPT_PFSM>(part); }
PFSM* OptionalSeq(PFSM* first, PFSM* second) { return Join<OPT_SEQ_PFSM>(first, second); }
PFSM* OptionalEither(PFSM* first, PFSM* second) { return Join<OPT_ALT_PFSM>(first, second); }
PFSM* Repeated(PFSM* part) { return Adapt<REPEAT_PFSM>(part); }
PFSM* AnyCase(PFSM* words) { return Adapt<DYN_CASE_ADAPTOR_PFSM>(words); }

/// Filled once and then kept: any factory's machines, and states that have outlived their factory, may rest on it.
PUNC_DICT& ProcessPunctuation() {
    // A local static is initialised once, even when several threads arrive here together.
    static PUNC_DICT* const lists = [] {
        auto* filled = new PUNC_DICT;
        filled->init();
        return filled;
    }();
    return *lists;
}

PFSM* WordsOf(const TRIE& trie, int type) {
    // Unlike the overload for sections, this one gives a machine for an empty list too. The
    // machine walks the trie's own nodes, so the trie must outlive it.
    return new NE_TRIE_PFSM(trie.get_head(), static_cast<PFSM_BASE_TYPE>(type));
}

/// Null when the container has no such section, or an empty one.
PFSM* WordsOf(const _tagMDMD_Index& container, DMDSECT_TYPE section, int type) {
    const _tagMDMD_SectEntry* entry = nullptr;
    DMD_FindSectionInMDMD(&container, section, nullptr, &entry);
    if (!entry || entry->length == 0) return nullptr;
    // The machine reads the nodes in place in the container's data, so the container must outlive
    // it and its successors.
    return new NE_DAWG_PFSM(static_cast<const DAWG_NODE*>(entry->data), static_cast<PFSM_BASE_TYPE>(type));
}

PFSM* AdditionalWordsOf(const _tagMDMD_Index& container, tagLANGUAGES language) {
    return language == LANG_ENGLISH ? WordsOf(container, DMDSECT_ADDITIONAL_WORDS, PFSM_ADDITIONAL_ENGLISH) : nullptr;
}

/// LANG_NONE when no language has the container's code.
tagLANGUAGES LanguageOf(const _tagMDMD_Index& container) {
    tagLANGUAGES language;
    return DMD_GetLanguageFromHeader(&container.header, &language) == TAV_OK ? language : LANG_NONE;
}

/// A word, then further parts, each after a bar and perhaps a linking letter: "bau|shaus".
PFSM* GermanCompounds(PFSM* words, PFSM* parts) {
    if (!words || !parts) return nullptr;
    // In "bau|shaus" the bar is followed by the linking s, and the next part begins at h.
    PFSM* joint = Seq(new CHAR_PFSM(u'|'), Optional(new CHARSET_PFSM(u"ens")));
    // Parts are written small inside a compound, so the adaptor lets "haus" match a listed "Haus"
    // and refuses a capital there.
    return Seq(words, Adapt<UPTO_PFSM>(Seq(joint, Adapt<INITIAL_ADAPTOR_PFSM>(parts)), kMostGermanCompoundParts));
}

PFSM* WithPossessive(PFSM* words) { return Seq(words, Optional(new CHARSEQ_PFSM(u"'s"))); }

PFSM* WithElisions(PFSM* words) {
    if (!words) return nullptr;
    // The words without elision remain one of the branches. The other branches refer to this same
    // machine and do not copy it.
    PFSM* all = words;
    for (const Elision& elision : kElisions) {
        // Tests just the first letter: after one from the list, in either case, OK_PFSM accepts
        // the rest.
        PFSM* beginsSuitably = Seq(Adapt<NOCASE_ADAPTOR_PFSM>(new CHARSET_PFSM(elision.before)), OK_PFSM::shared());
        // Both conditions run side by side. In "l'arbre" the a satisfies the letter test, which
        // then becomes OK_PFSM, and PAR_PFSM goes on with the words alone.
        PFSM* rest = Seq(new CHAR_PFSM(u'\''), Both(words, beginsSuitably));
        all = Either(all, make_seq_pfsm(AnyCase(make_charseq_pfsm(elision.stem)), rest));
    }
    return all;
}

}  // namespace

PFSM_FACTORY& PFSM_FACTORY::operator=(const PFSM_FACTORY& other) {
    // Self-assignment has to stop here, because clear() would give up the very machines about to
    // be copied.
    if (this == &other) return *this;
    clear();
    language_ = other.language_;
    machines_ = other.machines_;
    // The copied pointers are shared, so this factory takes a reference of its own to each. Empty
    // slots are null, which protect accepts.
    for (PFSM* machine : machines_) PFSM::protect(machine);
    return *this;
}

void PFSM_FACTORY::clear_cache(bool release) {
    for (PFSM*& machine : machines_) {
        // unprotect gives up the factory's reference without deleting, and reserve_release then
        // deletes the machine only if nobody else holds it. States still in use therefore survive.
        // Without `release` the pointers are just forgotten and the counts stay as they are.
        if (release) PFSM::reserve_release(PFSM::unprotect(machine));
        machine = nullptr;
    }
}

void PFSM_FACTORY::setup(tagLANGUAGES language, const _tagMDMD_Index* const* containers, int count, TRIE* firstTrie,
                         TRIE* secondTrie) {
    // The order matters: the recipes return a kept machine if there is one, so the old ones must
    // go first, and they read the word and punctuation slots, which must be filled before
    // get_dict_machine.
    clear_cache(true);
    language_ = language;
    convert_core_dawgs(containers, count, firstTrie, secondTrie);
    convert_compound_dawgs(containers, count);
    for (int type = 0; type < PUNC_TYPE_COUNT; ++type) {
        const TRIE& list = *ProcessPunctuation().get_trie(static_cast<PUNC_DICT_TYPE>(type));
        // Punctuation slots are found by adding the type to the first one, so they must be
        // consecutive and in the order of PUNC_DICT_TYPE.
        Keep(static_cast<Slot>(kFirstPunctuation + type), WordsOf(list, PFSM_PUNCTUATION + type));
    }
    get_dict_machine();
    get_number_machine();
}

// ---- Sorting the word lists by language ----

bool PFSM_FACTORY::Uses(tagLANGUAGES containerLanguage) const {
    // A container whose language is unknown is used whatever the factory's language.
    return containerLanguage == language_ || language_ == LANG_ANY || containerLanguage == LANG_NONE;
}

// The slots follow what a recipe does with the words: German ones form compounds, French and
// Italian ones elide, and English ones, with those of no known language, take a possessive.
PFSM_FACTORY::Slot PFSM_FACTORY::CoreSlotOf(tagLANGUAGES language) {
    switch (language) {
        case LANG_GERMAN:
            return kGermanCore;
        case LANG_FRENCH:
        case LANG_ITALIAN:
            return kElidingCore;
        case LANG_ENGLISH:
        case LANG_NONE:
            return kEnglishCore;
        default:
            return kOtherCore;
    }
}

// unprotect takes the old machine out without deleting it, even if its count falls to zero, so
// that it can become the right branch. The newest words stand on the left; null words leave the
// old machine as it was.
void PFSM_FACTORY::AddWords(Slot slot, PFSM* words) { Keep(slot, Either(words, PFSM::unprotect(machines_[slot]))); }

void PFSM_FACTORY::convert_core_dawgs(const _tagMDMD_Index* const* containers, int count, TRIE* firstTrie,
                                      TRIE* secondTrie) {
    AddWords(kEnglishCore, WordsOf(*secondTrie, PFSM_SECOND_CLIENT_TRIE));
    // As each addition goes to the left, running backwards puts the first container ahead of the
    // later ones. The second trie, added first, ends up last, and the first trie, added at the
    // end, comes before everything in its slot.
    for (int i = count - 1; i >= 0; --i) {
        const _tagMDMD_Index& container = *containers[i];
        const tagLANGUAGES language = LanguageOf(container);
        PFSM* mainWords = Uses(language) ? WordsOf(container, DMDSECT_MAIN_WORDS, language) : nullptr;
        // Without main words, the container's second and additional words are skipped as well.
        if (!mainWords) continue;
        const Slot slot = CoreSlotOf(language);
        AddWords(slot, mainWords);
        AddWords(slot, WordsOf(container, DMDSECT_SECOND_WORDS, language));
        AddWords(slot, AdditionalWordsOf(container, language));
    }
    if (!firstTrie->get_head()->children.empty()) AddWords(kEnglishCore, WordsOf(*firstTrie, PFSM_FIRST_CLIENT_TRIE));
}

void PFSM_FACTORY::convert_compound_dawgs(const _tagMDMD_Index* const* containers, int count) {
    for (int i = 0; i < count; ++i) {
        const _tagMDMD_Index& container = *containers[i];
        const tagLANGUAGES language = LanguageOf(container);
        // Stricter than for the core words: a container of no known language supplies no compound
        // parts.
        if (language == LANG_NONE || !Uses(language)) continue;
        PFSM* mainWords = WordsOf(container, DMDSECT_MAIN_WORDS, language);
        if (!mainWords) continue;
        // German parts get their own slot because they are also used behind a bar, in
        // GermanCompounds.
        const Slot slot = language == LANG_GERMAN ? kGermanCompoundPart : kCompoundPart;
        AddWords(slot, mainWords);
        AddWords(slot, AdditionalWordsOf(container, language));
    }
}

// ---- Recipes ----

PFSM* PFSM_FACTORY::get_root_word_machine() {
    if (machines_[kRootWord]) return machines_[kRootWord];
    PFSM* german = GermanCompounds(machines_[kGermanCore], machines_[kGermanCompoundPart]);
    PFSM* notEliding = Either(WithPossessive(machines_[kEnglishCore]), Either(german, machines_[kOtherCore]));
    // The eliding words get their case adaptor inside, since stem and word are cased separately,
    // as in "L'Arbre". The others are wrapped as a whole, so a possessive shares the word's case:
    // in "DOG'S" the apostrophe keeps the state and S is read as s.
    PFSM* root = Either(WithElisions(AnyCase(machines_[kElidingCore])), AnyCase(notEliding));
    return root ? Keep(kRootWord, root) : FAIL_PFSM::shared();
}

PFSM* PFSM_FACTORY::get_compound_dict_machine() {
    if (machines_[kCompound]) return machines_[kCompound];
    PFSM* root = get_root_word_machine();
    PFSM* parts = Either(machines_[kGermanCompoundPart], machines_[kCompoundPart]);
    // After each joiner comes a compound part, or, when there are no parts at all, a root word.
    return Keep(kCompound, Seq(root, Repeated(Seq(Punctuation(PUNC_JOINER), AnyCase(parts ? parts : root)))));
}

PFSM* PFSM_FACTORY::get_basic_number_machine() {
    if (machines_[kBasicNumber]) return machines_[kBasicNumber];
    // The digits go into two places below. The handle keeps them alive if one of the joins fails
    // and drops its parts.
    const PFSM_HANDLE held = Seq(DIGIT_PFSM::shared(), REPEAT_DIGIT_PFSM::shared());
    PFSM* digits = held.get_machine();
    return Keep(kBasicNumber, Seq(digits, Repeated(Seq(Punctuation(PUNC_BETWEEN_DIGITS), digits))));
}

PFSM* PFSM_FACTORY::OptionalUnit() const {
    // The unit may be absent altogether, but a mark before it is accepted only if a unit follows.
    return OptionalSeq(Optional(Punctuation(PUNC_BEFORE_UNIT)), Punctuation(PUNC_NUMBER_UNIT));
}

PFSM* PFSM_FACTORY::get_dict_machine() {
    if (machines_[kDictionary]) return machines_[kDictionary];
    PFSM* word = Seq(Optional(Punctuation(PUNC_BEFORE_WORD)), get_compound_dict_machine());
    // Here a prefix must be followed by its punctuation, whereas get_number_machine makes that
    // optional.
    PFSM* prefix = OptionalSeq(Punctuation(PUNC_NUMBER_PREFIX), Punctuation(PUNC_AFTER_PREFIX));
    PFSM* attachedNumber = Seq(Punctuation(PUNC_JOINER), prefix, get_basic_number_machine(), OptionalUnit(),
                               Optional(Punctuation(PUNC_AFTER_NUMBER)));
    // After the word comes closing punctuation or an attached number, not both. The number is
    // built from the basic number machine and not from get_number_machine, so the two recipes
    // never call each other.
    return Keep(kDictionary, Seq(word, OptionalEither(Punctuation(PUNC_AFTER_WORD), attachedNumber)));
}

PFSM* PFSM_FACTORY::get_number_machine() {
    if (machines_[kNumber]) return machines_[kNumber];
    PFSM* joiner = Punctuation(PUNC_JOINER);
    PFSM* prefix = OptionalSeq(Punctuation(PUNC_NUMBER_PREFIX), Optional(Punctuation(PUNC_AFTER_PREFIX)));
    // Held for the same reason as the digits: the quantity is used for the first number and again
    // in the repetition.
    const PFSM_HANDLE held = Seq(prefix, get_basic_number_machine(), OptionalUnit());
    PFSM* quantity = held.get_machine();
    PFSM* quantities = Seq(Optional(Punctuation(PUNC_BEFORE_NUMBER)), quantity, Repeated(Seq(joiner, quantity)));
    // Mirrors the attached number of the dictionary machine: a joiner, then a word with optional
    // punctuation of its own.
    PFSM* attachedWord = Seq(joiner, get_compound_dict_machine(), Optional(Punctuation(PUNC_AFTER_WORD)));
    return Keep(kNumber, Seq(quantities, OptionalEither(Punctuation(PUNC_AFTER_NUMBER), attachedWord)));
}

// PFSM_FACTORY builds the two character machines (<tav/pfsm.hpp>) that a recognition engine asks for: one for the words
// of a language with their punctuation, cases, compounds and elisions, and one for numbers with their prefixes and
// units.
#pragma once

#include <tav/dmd.h>

#include <array>
#include <tav/pfsm.hpp>
#include <tav/trie.hpp>

enum PUNC_DICT_TYPE : int {
    PUNC_BEFORE_WORD,
    PUNC_JOINER,  ///< Between the parts of a compound, or a word and a number.
    PUNC_AFTER_WORD,
    PUNC_BEFORE_NUMBER,
    PUNC_BETWEEN_DIGITS,
    PUNC_AFTER_NUMBER,
    PUNC_NUMBER_PREFIX,
    PUNC_NUMBER_UNIT,
    PUNC_AFTER_PREFIX,
    PUNC_BEFORE_UNIT,
    PUNC_TYPE_COUNT,
};

/// The library's lists of what may stand around words and numbers.
class TAV_API PUNC_DICT {
public:
    PUNC_DICT() = default;
    PUNC_DICT& operator=(const PUNC_DICT& other);

    /// Fills the tries, unless they are filled.
    void init();
    void clear();
    TRIE* get_trie(PUNC_DICT_TYPE type) { return &tries_[type]; }

private:
    bool IsFilled() const { return !tries_[PUNC_BEFORE_WORD].get_head()->children.empty(); }

    TRIE tries_[PUNC_TYPE_COUNT];
};

class TAV_API PFSM_FACTORY {
public:
    PFSM_FACTORY() = default;
    /// Both factories then hand out the same machines.
    PFSM_FACTORY& operator=(const PFSM_FACTORY& other);
    ~PFSM_FACTORY() { clear(); }

    /// Builds the machines from the containers of the language and those whose language is unknown; for LANG_ANY, from
    /// all. The words of the two tries, which may be empty, count as English. Containers and tries are not copied: they
    /// must outlive the factory and every state taken from it.
    void setup(tagLANGUAGES language, const _tagMDMD_Index* const* containers, int count, TRIE* firstTrie,
               TRIE* secondTrie);
    /// Drops the machines. States that clients hold stay valid.
    void clear() { clear_cache(true); }

    tagLANGUAGES lexer_lang() const { return language_; }

    /// Both are null before `setup`. German compounds are accepted with a "|" before each further part.
    PFSM* get_dict_machine();
    PFSM* get_number_machine();

private:
    enum Slot {
        kDictionary,
        kNumber,
        kOtherCore,
        kEnglishCore,
        kGermanCore,
        kElidingCore,  ///< French and Italian
        kRootWord,
        kCompoundPart,  ///< of all languages but German
        kGermanCompoundPart,
        kCompound,
        kBasicNumber,
        kFirstPunctuation,
        kSlotCount = kFirstPunctuation + int{PUNC_TYPE_COUNT},
    };

    static Slot CoreSlotOf(tagLANGUAGES language);

    void convert_core_dawgs(const _tagMDMD_Index* const* containers, int count, TRIE* firstTrie, TRIE* secondTrie);
    void convert_compound_dawgs(const _tagMDMD_Index* const* containers, int count);
    PFSM* get_root_word_machine();
    PFSM* get_compound_dict_machine();
    PFSM* get_basic_number_machine();
    void clear_cache(bool release);

    bool Uses(tagLANGUAGES containerLanguage) const;
    PFSM* Keep(Slot slot, PFSM* machine) { return machines_[slot] = PFSM::protect(machine); }
    /// Puts a word list, if there is one, in front of those that the slot has.
    void AddWords(Slot slot, PFSM* words);
    PFSM* Punctuation(PUNC_DICT_TYPE type) const { return machines_[kFirstPunctuation + int{type}]; }
    PFSM* OptionalUnit() const;

    tagLANGUAGES language_ = LANG_NONE;
    std::array<PFSM*, kSlotCount> machines_{};  ///< Each is null or protected.
};

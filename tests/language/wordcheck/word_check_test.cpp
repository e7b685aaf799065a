/*
 * Checks words, suggestions, zones and whole pages through the Chk functions and compares
 * verdicts, error codes and letter marks with fixed expectations. Start() gives a test a temporary
 * home, a running speller, one check handle with English attached, and a blank image whose zone 0
 * covers it. The checking helpers write to verdict_ and decider_, which therefore reflect the
 * latest check alone. The tests of the user dictionary lock also use a real lock file in the TEMP
 * directory and a second thread.
 */
#include <tav/spell.h>
#include <tav/spell_settings.h>
#include <tav/userdict.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <optional>
#include <tav/letter.hpp>

#include "language/characters/character_fixture.h"
#include "support/page_image.h"
#include "support/started_library.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

using Words = std::vector<std::u16string>;
using Verdict = tagCHECKWORDRETURNCODE;

constexpr char kEngineFile[] = "QvDsDawg.dll";

/// Each test begins with Start(), which puts the double in place of the shipped spell engine.
class WordCheck : public testing::Test {
protected:
    // Without library_, Start() gave up before anything was created. Otherwise the image, the
    // check handle and the speller end here while the library still runs, because library_ itself
    // is destroyed only after this body.
    ~WordCheck() override {
        if (!library_) return;
        image_.reset();
        ChkFreeCheckHandle(handle_);
        SpellQuit();
    }

    // False means there is no temporary home, and the tests then return at once. The engine file
    // has to be exchanged before the library starts and SpellInit() runs. Without the engine the
    // three calls below are still expected to succeed; its absence shows only in the verdicts.
    [[nodiscard]] bool Start(bool withEngine = true) {
        if (!EnterTempHome()) return false;
        RemoveFromHome(kEngineFile);
        if (withEngine) InstallDouble("QVDSFAKE.DLL", kEngineFile);
        library_.emplace();
        EXPECT_EQ(SpellInit(), TAV_OK);
        EXPECT_EQ(ChkAttachDicts(nullptr, 0, &handle_), TAV_OK);
        EXPECT_EQ(ChkAddLangDicts(handle_, LANG_ENGLISH), TAV_OK);
        image_ = BlankImage({100, 100});
        AppendZone(*image_, {0, 0, 100, 100});
        return true;
    }

    // Compares the whole display text, and returns null when the enumeration ends without a match.
    // The enumeration functions return nonzero at the end, hence the negated loop condition.
    static HCHKDICT Installed(std::string_view text) {
        ChkDictDesc description;
        for (int end = ChkGetFirstLangDict(&description, nullptr); !end; end = ChkGetNextLangDict(&description)) {
            if (description.text == text) return description.handle;
        }
        return nullptr;
    }

    // Loads a new dictionary on each call and returns its handle, so that a test can add further
    // words after it has been attached.
    HCHKDICT AttachUserWord(const char* section, const WCHAR* word) {
        HCHKDICT dictionary = nullptr;
        ChkLoadUserDict(nullptr, &dictionary, nullptr);
        ChkAddUDWord(dictionary, section, word, 0);
        EXPECT_EQ(ChkAddDict(handle_, dictionary), TAV_OK);
        return dictionary;
    }

    // A word that is unknown or not checked is still a successful call, so the return code is
    // expected to be TAV_OK even after SpellQuit().
    Verdict Check(const std::u16string& word) {
        EXPECT_EQ(ChkWord(handle_, word.c_str(), &verdict_, &decider_), TAV_OK);
        return verdict_;
    }

    // Only dictionaries that count for the given language answer; with none attached for it the
    // verdict is CW_NOT_CHECKED, not CW_NOT_FOUND.
    Verdict CheckIn(int language, const WCHAR* word) {
        EXPECT_EQ(ChkLangWord(handle_, language, word, &verdict_, &decider_), TAV_OK);
        return verdict_;
    }

    // Goes through zone 0, so the callback, section and control flags set on that zone take part
    // in the verdict.
    Verdict CheckInZone(const WCHAR* word, int language = LANG_ANY) {
        EXPECT_EQ(ChkZoneWord(image_->Handle(), 0, handle_, language, word, &verdict_, &decider_), TAV_OK);
        return verdict_;
    }

    /// Checks another word after each suggestion, which must not disturb them.
    Words Suggestions(const WCHAR* word, int size = 64) {
        // The size may be at most 64, the length of the local buffer. A smaller one cuts the
        // suggestions: with 3, "example" comes back as "ex", two letters and the terminator.
        Words words;
        WCHAR text[64];
        for (int end = ChkSuggestFirst(handle_, word, text, size); !end; end = ChkSuggestNext(handle_, text, size)) {
            words.emplace_back(text);
            Check(u"house");
        }
        return words;
    }

    /// Gives the image suspect letters without a language, and blanks and line ends as in the text.
    void SetText(std::u16string_view text) {
        std::vector<tagLETTER> letters;
        BYTE spaces = 0;
        for (const char16_t character : text) {
            if (character == u' ') {
                ++spaces;
            } else if (character == u'\n') {
                // A line end is a flag on the letter before it, so the text must not begin with
                // one.
                letters.back().layout |= TAV_LETTER_LINE_END;
            } else {
                tagLETTER& letter = letters.emplace_back();
                letter.code = U2I(character);
                // Blanks are counted onto the next letter and the counter starts again at 0. In
                // "is ho-" the "h" gets 1 and the "o" gets 0; blanks at the very end of the text
                // are lost.
                letter.spaces = std::exchange(spaces, 0);
                // Combines the suspect flag with an uncertainty of 90, which Uncertainty() reads
                // back without the flag.
                letter.doubt = TAV_DOUBT_SUSPECT_WORD | 90;
                letter.language = LANG_NONE;
            }
        }
        AttachLetters(*image_, letters);
    }

    /// For each letter "?" while it is suspect, else its language or "-"; a blank follows each word.
    std::string Marks() const {
        std::string marks;
        for (const tagLETTER& letter : image_->Letters()) {
            // Suspicion hides the language: a letter that has both shows as "?". Tests that want
            // to see a language must clear the doubt first.
            marks += InSuspectWord(letter) ? "?" : letter.language == LANG_NONE ? "-" : std::to_string(letter.language);
            if (EndsWord(letter)) marks += ' ';
        }
        return marks;
    }

    // Stays empty until the engine file is in place, and tells the destructor whether there is
    // anything to shut down.
    std::optional<StartedLibrary> library_;
    ImagePtr image_;
    HCHK handle_ = nullptr;
    Verdict verdict_ = CW_NO_OPINION;
    HCHKDICT decider_ = nullptr;
};

TEST_F(WordCheck, EnumeratesTheInstalledDictionaries) {
    if (!Start()) return;
    const std::pair<const char*, DWORD> identifiers[] = {
        {"DMD English", 0xC500}, {"Inso German", 0x8501}, {"German Medical", 0x4A01}, {"Names", -2}};
    for (const auto& [text, expected] : identifiers) {
        DWORD identifier = 0;
        EXPECT_EQ(ChkGetDictID(Installed(text), &identifier), TAV_OK);
        EXPECT_EQ(identifier, expected) << text;
    }
    int count = 0;
    ChkDictDesc description;
    ChkGetFirstLangExtDict(&description, nullptr, &count);
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(description.text, "German Medical");

    std::vector<int> languages;
    tagLANGUAGES language;
    for (int end = ChkGetFirstLang(&language, &count); !end; end = ChkGetNextLang(&language))
        languages.push_back(language);
    EXPECT_EQ(languages, (std::vector<int>{LANG_ENGLISH, LANG_GERMAN, LANG_FRENCH, LANG_ITALIAN, LANG_RUSSIAN}));
    EXPECT_EQ(count, 5);
    // The call that ends the loop writes to the variable too: it no longer holds LANG_RUSSIAN, the
    // last language listed.
    EXPECT_EQ(language, LANG_NONE);
}

TEST_F(WordCheck, TheBestVerdictOfTheAttachedDictionariesDecides) {
    if (!Start()) return;
    ChkAddLangDicts(handle_, LANG_RUSSIAN);
    EXPECT_EQ(Check(u"café"), CW_FOUND);
    EXPECT_EQ(decider_, Installed("DMD English"));
    EXPECT_EQ(Check(u"дом"), CW_FOUND);
    EXPECT_EQ(decider_, Installed("Russian"));
    // A wrong spelling, a letter foreign to English and the replacement character all give a real
    // negative verdict, not CW_NOT_CHECKED.
    for (const WCHAR* word : {u"hause", u"hőuse", u"ho\uFFFDse"}) EXPECT_EQ(Check(word), CW_NOT_FOUND);
    // Russian is attached and does not know the word; German is not attached, so nobody is asked.
    EXPECT_EQ(CheckIn(LANG_RUSSIAN, u"house"), CW_NOT_FOUND);
    EXPECT_EQ(CheckIn(LANG_GERMAN, u"house"), CW_NOT_CHECKED);

    const HCHKDICT user = AttachUserWord("s", u"Vardelin");
    // The pattern by itself would admit 65 letters as well as 64. That 65 are not found shows the
    // limit of 64 on the word being checked.
    ChkAddUDWord(user, "s", u"x{64,}", CHK_UD_PATTERN);
    EXPECT_EQ(Check(u"VARDELIN"), CW_FOUND_EXACTLY);
    EXPECT_EQ(Check(std::u16string(64, u'x')), CW_FOUND);
    EXPECT_EQ(Check(std::u16string(65, u'x')), CW_NOT_FOUND);
    // Leaves the English dictionary out, although it knows the word. The decider is reset to null
    // as well, so it does not keep the one from the check before.
    EXPECT_EQ(CheckIn(LANG_INDEPENDENT, u"house"), CW_REJECTED);
    EXPECT_EQ(decider_, nullptr);

    // With the flag set, punctuation around the word is stripped and "house" remains.
    ChkEngineWord(handle_, u"(*house,)", &verdict_, &decider_, true, nullptr);
    EXPECT_EQ(verdict_, CW_FOUND);
    // Here just the characters given are stripped: "1(house1" becomes "(house", and the bracket
    // that is left spoils the match.
    ChkEngineLangWord(handle_, LANG_ENGLISH, u"1(house1", &verdict_, &decider_, false, u"1");
    EXPECT_EQ(verdict_, CW_NOT_FOUND);
    // Stripping leaves nothing, which counts as found without a deciding dictionary, even though
    // German is not attached.
    ChkEngineLangWord(handle_, LANG_GERMAN, u"(--)", &verdict_, &decider_, true, nullptr);
    EXPECT_EQ(verdict_, CW_FOUND);
    EXPECT_EQ(decider_, nullptr);
    // Without anything to strip, an empty word is looked up like any other.
    ChkEngineWord(handle_, u"", &verdict_, &decider_, false, nullptr);
    EXPECT_EQ(verdict_, CW_NOT_FOUND);
    ChkEngineWord(handle_, u"", &verdict_, &decider_, false, u"");
    EXPECT_EQ(verdict_, CW_FOUND);
}

TEST_F(WordCheck, DictionariesOpenOnAttachmentAndAgainAfterARelease) {
    if (!Start()) return;
    const HCHKDICT english = Installed("DMD English");
    _tagMDMD_Index* container = nullptr;
    ChkGetMDMD(LANG_ENGLISH, &container);
    EXPECT_NE(container, nullptr);
    EXPECT_EQ(ChkReleaseDict(english), TAV_OK);
    // After the release this call sets the pointer to null. The dictionary remains known but
    // closed, so checks answer CW_NOT_CHECKED and suggestions are empty until it is attached
    // again.
    ChkGetMDMD(LANG_ENGLISH, &container);
    EXPECT_EQ(container, nullptr);
    EXPECT_EQ(Check(u"house"), CW_NOT_CHECKED);
    EXPECT_EQ(Suggestions(u"house"), Words{});
    EXPECT_EQ(ChkReAttachDicts(handle_, &english, 1), TAV_OK);
    EXPECT_EQ(Check(u"house"), CW_FOUND);

    EXPECT_EQ(ChkAddLangDicts(handle_, LANG_FRENCH), TAV_ERR_SPELL_ENGINE);
    EXPECT_EQ(ChkAddLangDicts(handle_, LANG_ITALIAN), TAV_ERR_SPELL_UNSUPPORTED);
    EXPECT_EQ(CheckIn(LANG_FRENCH, u"maison"), CW_NOT_CHECKED);
    // Starts as a valid handle, so the null expected below must have been written by the failing
    // call.
    HCHK copy = handle_;
    EXPECT_EQ(ChkAttachDictSet(handle_, &copy), TAV_ERR_SPELL_ENGINE);
    EXPECT_EQ(copy, nullptr);

    HCHKDICT law = nullptr;
    EXPECT_EQ(ChkLoadLangExtDict("other.txt", &law), TAV_ERR_SPELL_ENGINE);
    ASSERT_EQ(ChkLoadLangExtDict("terms.law", &law), TAV_OK);
    // A loaded extension has no language to open, and is attached and used all the same.
    EXPECT_EQ(ChkReAttachDicts(handle_, &law, 1), TAV_ERR_SPELL_UNSUPPORTED);
    EXPECT_EQ(Check(u"tort"), CW_FOUND);
    EXPECT_EQ(decider_, law);
    // An empty list detaches everything, which makes the next ChkAddDict() a first attachment
    // again, with the same error and the same effect as before.
    ChkReAttachDicts(handle_, nullptr, 0);
    EXPECT_EQ(ChkAddDict(handle_, law), TAV_ERR_SPELL_UNSUPPORTED);
    EXPECT_EQ(Check(u"tort"), CW_FOUND);
    EXPECT_EQ(ChkAddDict(handle_, law), TAV_OK) << "attached already";
    // Unlike the calls on an existing handle, which attach the extension despite the error,
    // creating a handle this way yields none.
    EXPECT_EQ(ChkAttachDicts(&law, 1, &copy), TAV_ERR_SPELL_UNSUPPORTED);
    EXPECT_EQ(copy, nullptr);
}

TEST_F(WordCheck, AnExtensionIsIndependentWithoutItsLanguage) {
    if (!Start()) return;
    // The extension stands before the dictionary of its language and a second time at the end. The
    // duplicate is not counted: four entries are three dictionaries, and two remain once "Inso
    // German" is removed.
    const HCHKDICT dictionaries[] = {Installed("German Medical"), Installed("Inso German"), Installed("Russian"),
                                     Installed("German Medical")};
    ASSERT_EQ(ChkReAttachDicts(handle_, dictionaries, 4), TAV_OK);
    // Starts as true, so that false has to come from the call. While German is attached, its
    // extension counts as German and nothing is without a language.
    BOOL included = true;
    ChkInclLang(handle_, LANG_NONE, &included);
    EXPECT_FALSE(included);
    EXPECT_EQ(CheckIn(LANG_GERMAN, u"Aorta"), CW_FOUND);

    EXPECT_EQ(ChkRemoveDict(handle_, dictionaries[1]), TAV_OK);
    EXPECT_EQ(ChkRemoveDict(handle_, dictionaries[1]), TAV_ERR_SPELL_HANDLE);
    // Having lost its language dictionary, the same extension stops answering for German and
    // answers for LANG_NONE instead.
    EXPECT_EQ(CheckIn(LANG_GERMAN, u"Aorta"), CW_NOT_CHECKED);
    EXPECT_EQ(CheckIn(LANG_NONE, u"Aorta"), CW_FOUND);
    int count = 0;
    ChkGetFirstDict(handle_, &decider_, &count);
    EXPECT_EQ(count, 2);
    ChkGetNextDict(handle_, &decider_);
    EXPECT_EQ(decider_, dictionaries[2]);
    EXPECT_EQ(ChkGetNextDict(handle_, &decider_), TAV_ERR_SPELL_NO_MORE);
}

TEST_F(WordCheck, SuggestionsAreRankedAndBelongToTheirWord) {
    if (!Start()) return;
    AttachUserWord("s", u"fern");
    ChkAddLangDicts(handle_, LANG_RUSSIAN);
    // The order matters, as the lists are compared element by element. The user word "fern" and
    // the Russian dictionary add nothing here.
    EXPECT_EQ(Suggestions(u"form"), (Words{u"form", u"farm", u"from", u"forms"}));
    EXPECT_EQ(Suggestions(u"farms"), (Words{u"forms", u"farm", u"form", u"from"}));
    EXPECT_EQ(Suggestions(u"fő"), Words{}) << "the engine's page cannot express it";
    EXPECT_EQ(Suggestions(u"cafe"), Words{u"café"});
    EXPECT_EQ(Suggestions(u"дым"), (Words{u"дым", u"дом"}));
    EXPECT_EQ(Suggestions(u"example", 3), Words{u"ex"});
    // Without a handle and a buffer, a word of 64 letters just ends the list at once.
    EXPECT_EQ(ChkSuggestFirst(nullptr, std::u16string(64, u'f').c_str(), nullptr, 0), TAV_ERR_SPELL_NO_MORE);
}

TEST_F(WordCheck, StrangersAndEndedObjectsAreRefused) {
    if (!Start(false)) return;
    EXPECT_EQ(Check(u"house"), CW_NOT_CHECKED);
    const HCHKDICT user = AttachUserWord("s", u"word");
    EXPECT_EQ(ChkWord(nullptr, u"a", &verdict_, nullptr), TAV_ERR_SPELL_MEMORY);
    // A handle of the wrong kind is told apart from a null one: the error is TAV_ERR_SPELL_HANDLE
    // here and TAV_ERR_SPELL_MEMORY above.
    EXPECT_EQ(ChkWord(reinterpret_cast<HCHK>(user), u"a", &verdict_, nullptr), TAV_ERR_SPELL_HANDLE);
    EXPECT_EQ(ChkAddDict(handle_, reinterpret_cast<HCHKDICT>(handle_)), TAV_ERR_SPELL_HANDLE);

    // The test's handles outlive the speller from here on. Checking with one yields no verdict,
    // while releasing a dictionary is refused.
    SpellQuit();
    EXPECT_EQ(Check(u"word"), CW_NOT_CHECKED);
    EXPECT_EQ(ChkReleaseDict(user), TAV_ERR_SPELL_HANDLE);
    EXPECT_EQ(ChkLoadUserDict(nullptr, &decider_, nullptr), TAV_ERR_SPELL_MEMORY);
    RemoveFromHome("qregexp.dll");
    EXPECT_EQ(SpellInit(), TAV_ERR_SPELL_ENGINE);
}

TEST_F(WordCheck, UserDictionariesWaitWhileOneIsLoadedAndAnswerWhenThereIsNoLock) {
    if (!Start(false)) return;
    AttachUserWord(nullptr, u"word");
    const std::string lockFile = std::string(getenv("TEMP")) + "/ChkUdSemaphore";
    // Runs on its own thread with a local verdict, so it does not compete with the main thread for
    // verdict_.
    const auto checkElsewhere = [&] {
        return std::async(std::launch::async, [&] {
            Verdict verdict = CW_NOT_CHECKED;
            ChkWord(handle_, u"word", &verdict, nullptr);
            return verdict;
        });
    };
    {
        // Plays the part of a load in progress. A flock lock belongs to the open file rather than
        // to the process, so it can hold up a check in this same process.
        const int loading = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_EQ(flock(loading, LOCK_EX), 0);
        std::future<Verdict> check = checkElsewhere();
        EXPECT_EQ(check.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
        // Closing the only descriptor gives up the lock, and the waiting check can finish.
        close(loading);
        EXPECT_EQ(check.get(), CW_FOUND_EXACTLY);
    }

    // The lock keeps checks from overlapping loads, but no load touches a dictionary that is already loaded.
    std::filesystem::remove(lockFile);
    // A directory of that name cannot be opened for writing, so there is no lock to be had: checks
    // answer all the same, but a load fails.
    std::filesystem::create_directory(lockFile);
    EXPECT_EQ(Check(u"word"), CW_FOUND_EXACTLY);
    HCHKDICT another = nullptr;
    EXPECT_EQ(ChkLoadUserDict(nullptr, &another, nullptr), TAV_ERR_SPELL_HANDLE);
}

TEST_F(WordCheck, TheLockOfUserDictionariesIsSharedByChecksAndLeavesNoFile) {
    if (!Start(false)) return;
    const std::string lockFile = std::string(getenv("TEMP")) + "/ChkUdSemaphore";
    AttachUserWord(nullptr, u"word");
    EXPECT_EQ(Check(u"word"), CW_FOUND_EXACTLY);
    EXPECT_FALSE(std::filesystem::exists(lockFile));

    // A check of another process holds the lock as well: this one goes on, and leaves the file to the last holder.
    const int checking = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(flock(checking, LOCK_SH), 0);
    // This check writes verdict_ from the other thread, so the main thread must leave that field
    // alone until get() has returned.
    std::future<Verdict> check = std::async(std::launch::async, [&] { return Check(u"word"); });
    EXPECT_EQ(check.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(std::filesystem::exists(lockFile));
    // Releases the lock but leaves the file behind; the next check is then the last holder and
    // removes it.
    close(checking);
    EXPECT_EQ(check.get(), CW_FOUND_EXACTLY);
    EXPECT_EQ(Check(u"word"), CW_FOUND_EXACTLY);
    EXPECT_FALSE(std::filesystem::exists(lockFile));
}

/// Answers what the zone's callback data says, less an offset that keeps the data from being 0.
DWORD AnswerFromData(int /*zone*/, const WCHAR* /*word*/, Verdict* verdict, DWORD data) {
    *verdict = static_cast<Verdict>(static_cast<int>(data) - 10);
    return 0;
}

TEST_F(WordCheck, AZoneCombinesItsCallbackWithTheDictionaries) {
    if (!Start()) return;
    AttachUserWord("s", u"mine");
    ChkAddLangDicts(handle_, LANG_FRENCH);
    // The casts bypass the compiler's check of the signature, so AnswerFromData must be kept in
    // step with CHECKFN by hand.
    image_->SetZoneChkFn(0, reinterpret_cast<CHECKFN>(reinterpret_cast<void*>(AnswerFromData)));
    // Digit n of a string belongs to answer n - 2. In the last case, "2012345", the answers 0 to 5
    // stand as given and only -1 turns into 2; in the first, an answer of 2 turns into 3.
    const struct {
        const WCHAR* word;
        int language;
        std::string_view verdicts;  // for the callback's answers from -1 to 5
    } cases[] = {
        {u"mine", LANG_ENGLISH, "3013342"}, {u"house", LANG_ANY, "3033342"},  {u"xyz", LANG_ENGLISH, "1001132"},
        {u"xyz", LANG_FRENCH, "2002132"},   {u"house", LANG_NONE, "2012345"},
    };
    for (const auto& [word, language, expected] : cases) {
        std::string verdicts;
        for (int answer = -1; answer <= 5; ++answer) {
            image_->SetZoneCBdata(0, answer + 10);
            verdicts += std::to_string(CheckInZone(word, language));
        }
        EXPECT_EQ(verdicts, expected);
    }
}

TEST_F(WordCheck, AZoneIsReadAnewForEveryWord) {
    if (!Start()) return;
    // One dictionary with two sections: as long as the zone names none, "mine" is found and
    // "yours" is not. Naming "other" takes effect at the next word, without attaching anything
    // again.
    ChkAddUDWord(AttachUserWord("first", u"mine"), "other", u"yours", 0);
    EXPECT_EQ(CheckInZone(u"mine"), CW_FOUND);
    EXPECT_EQ(CheckInZone(u"yours"), CW_NOT_FOUND);
    image_->SetZoneChkSect(0, "other");
    EXPECT_EQ(CheckInZone(u"yours"), CW_FOUND);

    // With both kinds of dictionary switched off and no callback set, nobody is left to answer.
    // Afterwards the CHK_CALLBACK_USED passed in is gone from the field and
    // CHK_EXTENSION_DICT_USED is there.
    image_->SetZoneChkControl(0, CHK_NO_USER_DICT | CHK_NO_LANGUAGE_DICT | CHK_CALLBACK_USED);
    EXPECT_EQ(CheckInZone(u"yours"), CW_NOT_CHECKED);
    EXPECT_EQ(image_->Zone(0).chk_control, DWORD{CHK_NO_USER_DICT | CHK_NO_LANGUAGE_DICT | CHK_EXTENSION_DICT_USED});
    // The image has zone 0 only. Asking for zone 1 twice shows that the refusal does not depend on
    // the first attempt.
    for (const int zone : {1, 1, -1}) {
        EXPECT_EQ(ChkZoneWord(image_->Handle(), zone, handle_, LANG_ANY, u"a", &verdict_, nullptr), TAV_ERR_ZONE);
    }
}

TEST_F(WordCheck, APageLosesTheSuspectMarksOfKnownWords) {
    if (!Start()) return;
    ChkAddLangDicts(handle_, LANG_GERMAN);
    AttachUserWord("s", u"mine");
    // Words of the user dictionary lose the mark but get no language. "exam-" and "ple" are joined
    // across the line end into eight letters, while a lone hyphen stays suspect. In
    // "well-xyz-known" just the three letters of "xyz" stay marked, yet the five parts of
    // "is-is-is-is-is" stay suspect altogether.
    const std::pair<std::u16string, std::string> cases[] = {
        {u"house hause Bär mine", "00000 ????? 111 ---- "},
        {u"exam-\nple is -\nwell", "00000000 00 ? 0000 "},
        {u"well-xyz-known Haus-well is-is-is-is-is", "00000???000000 111111111 ?????????????? "},
        {std::u16string(300, u'x') + u"-is", std::string(303, '?') + " "},
    };
    for (const auto& [text, marks] : cases) {
        SetText(text);
        EXPECT_EQ(ChkText(image_->Handle(), handle_), TAV_OK);
        EXPECT_EQ(Marks(), marks);
    }

    SetText(u"is ho-\nuse xyz");
    const std::span<tagLETTER> letters = image_->Letters();
    // Removes the suspect flag from "xyz" but keeps the 90. The unknown word is then not marked,
    // and the Dutch of its first letter spreads to the other two.
    for (tagLETTER& sure : letters.last(3)) sure.doubt = 90;
    letters[8].language = LANG_DUTCH;
    ChkText(image_->Handle(), handle_);
    EXPECT_EQ(Marks(), "00 000000 333 ");
    // "ho-" and "use" were recognised as "house", so the hyphen at the line end becomes a soft one
    // and the uncertainty drops from 90 to 10.
    EXPECT_EQ(letters[4].code, CHR_SOFT_HYPHEN);
    EXPECT_EQ(Uncertainty(letters[0]), 90) << "too short to be confirmed";
    EXPECT_EQ(Uncertainty(letters[2]), 10);
}

TEST_F(WordCheck, WithSpellingOffOnlyUnreadLettersStaySuspect) {
    if (!Start()) return;
    ASSERT_EQ(TavSetSpell(false), TAV_OK);
    SetText(u"x\uFFFDz house");
    EXPECT_EQ(ChkText(image_->Handle(), handle_), TAV_OK);
    // All eight letters stay without a language, and no blank appears because no word ends were
    // set.
    EXPECT_EQ(Marks(), "-?------");
}

TEST_F(WordCheck, LettersTakeTheLanguageOfTheSettingsOrOfTheirZone) {
    if (!Start()) return;
    AppendZone(*image_, {0, 0, 50, 50});
    image_->SetZoneLang(1, LANG_GERMAN, LANG_NONE);
    const auto consolidated = [&](std::initializer_list<int> selected) {
        EnableLanguages(selected);
        SetText(u"abc");
        const std::span<tagLETTER> letters = image_->Letters();
        letters[0].language = LANG_FRENCH;
        letters[1].language = 200;
        letters[1].zone = 1;
        // The first two letters show their language this way; the third keeps the suspect flag and
        // LANG_NONE from SetText().
        letters[0].doubt = letters[1].doubt = 0;
        EXPECT_EQ(ChkConsolidateLang(image_->Handle()), TAV_OK);
        return Marks();
    };
    // A single selected language overrides both the letter's own and that of its zone.
    EXPECT_EQ(consolidated({LANG_ENGLISH}), "00?");
    EXPECT_EQ(consolidated({LANG_DUTCH}), "333");
    // With several selected, the first letter keeps French, and the second exchanges the value 200
    // for the German of zone 1. Once Dutch is among them, as below, the third letter loses its
    // suspect mark.
    EXPECT_EQ(consolidated({LANG_ENGLISH, LANG_GERMAN}), "21?");
    EXPECT_EQ(consolidated({LANG_ENGLISH, LANG_DUTCH}), "21-");
}

}  // namespace
}  // namespace tav::test

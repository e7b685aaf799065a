/*
 * Runs the orientation test module on one image at a time and turns its output into a reading. The
 * caller waits for its turn, loads and starts the module if that has not happened yet, and sets it
 * up anew before each run. During the run the module hands over letters through TestCollect, which
 * adds them to a delivery that the shared module state points to. Unloading takes the same turn,
 * so it cannot pull the module away from a running test.
 */
#include "preprocess/skew/test_recognizer.h"

#include <tav/charset.h>
#include <tav/engine_module.h>
#include <tav/language_settings.h>
#include <tav/recognition_settings.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <tav/charcode.hpp>
#include <tav/deskew.hpp>
#include <tav/image.hpp>
#include <tav/letter.hpp>
#include <vector>

#include "platform/module.h"
#include "platform/paths.h"
#include "platform/process_data.h"
#include "platform/scope_exit.h"
#include "platform/stop.h"
#include "platform/trace.h"

namespace tav {
namespace {

using namespace std::chrono_literals;

constexpr int kRejectedScore = 200;
constexpr int kAmbiguityScore = 50;
constexpr WCHAR kPlainBlank = 0x20;
constexpr int kTestMethod = 3;
constexpr int kNoSpellLanguage = -2;
constexpr auto kStopPollInterval = 20ms;
constexpr auto kUnloadPatience = 2s;

/// Signs that noise is read as, and characters that read as something either way up.
constexpr WCHAR kAmbiguousCodes[] = {
    '('_chr, ')'_chr, '['_chr, ']'_chr, '{'_chr,    '}'_chr,         '!'_chr,     '?'_chr,
    '>'_chr, '#'_chr, '%'_chr, '&'_chr, '@'_chr,    '\\'_chr,        '^'_chr,     '_'_chr,
    '|'_chr, '~'_chr, '$'_chr, '+'_chr, '/'_chr,    '*'_chr,         '='_chr,     ':'_chr,
    ';'_chr, ','_chr, '-'_chr, '.'_chr, '`'_chr,    'i'_chr,         'l'_chr,     'x'_chr,
    'I'_chr, '1'_chr, '6'_chr, '9'_chr, CHR_BULLET, CHR_SOFT_HYPHEN, CHR_EM_DASH, MakeCode(CHR_BASE_DEGREE)};

int LetterScore(const tagLETTER& letter) {
    // A rejected letter gets the flat 200 whatever its uncertainty. An accepted 'l' with an
    // uncertainty of 30 scores 80, because it is among the ambiguous codes.
    if (IsRejected(letter)) return kRejectedScore;
    return Uncertainty(letter) + (std::ranges::count(kAmbiguousCodes, letter.code) ? kAmbiguityScore : 0);
}

bool IsMonotonous(const std::vector<WCHAR>& codes) {
    // Blanks do not add to the printed letters. The half is rounded down, so 3 equal letters among
    // 7 are enough, while an empty list gives false.
    const auto printed = std::ssize(codes) - std::ranges::count(codes, kPlainBlank);
    return std::ranges::any_of(codes, [&](WCHAR code) { return std::ranges::count(codes, code) >= printed / 2; });
}

/// What the module has delivered for one image.
struct Delivery {
    std::vector<WCHAR> codes;
    int score = 0;
};

struct CoreEntries {
    decltype(CoreTestRecognize)* testRecognize = nullptr;
    decltype(CoreInit)* init = nullptr;
    decltype(CoreQuit)* quit = nullptr;
    decltype(CoreSetLanguage)* setLanguage = nullptr;
    decltype(CoreSetMethode)* setMethod = nullptr;
    decltype(CoreGetMethode)* getMethod = nullptr;
    decltype(CoreSetDot24)* setDot24 = nullptr;
    decltype(CoreRecognize)* recognize = nullptr;
};

/// On the system clock: the thread sanitizer of g++ 12 does not see a mutex being taken with a steady one.
auto DeadlineIn(std::chrono::milliseconds wait) { return std::chrono::system_clock::now() + wait; }

// The turn guards the other members. TestCollect does not take it, as it is called during a run
// whose starter already holds it.
struct TestModule {
    std::timed_mutex turn;
    Module module;
    std::optional<CoreEntries> core;  ///< once it is bound and started
    Delivery* delivery = nullptr;     ///< while it reads
};

/// Never destroyed, since an abandoned worker may still be inside the module at the end of the process.
TestModule& TheTestModule() {
    static TestModule* const instance = new TestModule;
    return *instance;
}

tagTAVERR LoadTestRecognizer(TestModule& test) {
    // The entries are stored only after binding and starting have both succeeded. After a failure
    // the next call therefore tries again, without loading a library that is already loaded.
    if (test.core) return TAV_OK;
    if (!test.module.IsLoaded()) {
        if (const tagTAVERR error = test.module.Load(HomeFile("zanpf.dll"))) {
            Trace("Can not load ZANPF.DLL!\n");
            return error;
        }
    }
    // Binding goes into a local copy, so a partly filled table never becomes visible in the shared
    // state.
    CoreEntries core;
    const tagTAVERR missing = BindEntries(test.module.Handle(), {{"CoreTestRecognize", &core.testRecognize},
                                                                 {"CoreInit", &core.init},
                                                                 {"CoreQuit", &core.quit},
                                                                 {"CoreSetLanguage", &core.setLanguage},
                                                                 {"CoreSetMethode", &core.setMethod},
                                                                 {"CoreGetMethode", &core.getMethod},
                                                                 {"CoreSetDot24", &core.setDot24},
                                                                 {"CoreRecognize", &core.recognize}});
    if (missing) {
        Trace("Missing entry in ZANPF.DLL!\n");
        return missing;
    }
    if (const tagTAVERR error = core.init(TavGetAddr, 0)) return error;
    test.core = core;
    return TAV_OK;
}

void Configure(const CoreEntries& core) {
    // Languages that cannot be read are passed as flags that are all 0. The array is a temporary
    // that lives until the end of this statement, so the pointer is good for the call only.
    core.setLanguage(EnabledLanguages().value_or(LanguageFlags{}).data());
    core.setMethod(kTestMethod, /*languageAnalysis=*/0, kNoSpellLanguage);
    core.setDot24(false);
    // The zone character sets belong to the process, and a page that is being recognised meanwhile depends on them.
    if (!ProcessData().busy) ChrSetZoneCharset(kTestCharacterSet);
}

}  // namespace

std::optional<LanguageFlags> EnabledLanguages() {
    LanguageFlags flags = {};
    return TavGetLanguages(flags.data()) == TAV_OK ? std::optional(flags) : std::nullopt;
}

tagTAVERR TestRecognize(CImage& image, TestReading& reading) {
    TestModule& test = TheTestModule();
    // Waiting in slices of 20 ms lets a stop request end the wait; a plain lock would block until
    // the other thread has finished.
    std::unique_lock turn(test.turn, std::defer_lock);
    while (!turn.try_lock_until(DeadlineIn(kStopPollInterval))) ThrowIfStopped();
    if (const tagTAVERR error = LoadTestRecognizer(test)) return error;
    // The languages may have changed since the last run, so the settings are not kept from one to
    // the next.
    Configure(*test.core);

    image.AttachBin(nullptr, 0, BINMODE_SELF);
    Delivery delivery;
    test.delivery = &delivery;
    // The delivery is a local object, so the shared pointer must be cleared on every way out,
    // exceptions included. This guard is destroyed before the turn is released, so the next thread
    // cannot find a stale pointer.
    const ScopeExit endDelivery([&] { test.delivery = nullptr; });
    int16_t letters = 0, rejected = 0;
    const tagTAVERR result = test.core->testRecognize(image.Handle(), &letters, &rejected, TestCollect);
    // The reading is filled in even when the run returned an error, so callers have to check the
    // result before they rely on it.
    reading = {letters, delivery.score, IsMonotonous(delivery.codes)};
    return result;
}

void UnloadTestRecognizer() {
    TestModule& test = TheTestModule();
    const std::unique_lock turn(test.turn, DeadlineIn(kUnloadPatience));
    if (!turn) return;  // A worker is stuck in the module, which therefore stays.
    // The module is told to quit while its entries are still valid. They are dropped before the
    // unload, which would leave them pointing nowhere, and a later test binds them afresh.
    if (test.core) test.core->quit();
    test.core.reset();
    test.module.Unload();
}

}  // namespace tav

// Running out of memory while a code is stored becomes an error code here, so that this exception
// does not travel up through the module that made the call.
tagTAVERR TestCollect(tagLETTER* letter) try {
    if (!letter) return TAV_ERR_POINTER;
    if (tav::IsStopRequested()) return TAV_ERR_CANCELLED;
    // Without a current delivery the letter is ignored and still reported as taken.
    if (tav::Delivery* const delivery = tav::TheTestModule().delivery) {
        delivery->score += tav::LetterScore(*letter);
        delivery->codes.push_back(letter->code);
    }
    return TAV_OK;
} catch (const std::bad_alloc&) {
    return TAV_ERR_MEMORY;
}

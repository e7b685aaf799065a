/*
 * Answers questions about font families through fontconfig, whose functions are looked up at run
 * time. A request becomes a textual description, SortedFonts turns that into a list of fonts by
 * nearness, and FirstFamily walks the list, skips fonts that lack a wanted character and offers
 * the family names of the others to a predicate. The two public functions differ in that predicate
 * and in how much they ask for. Without the library or a list, the answer is an empty name.
 */
#include "platform/installed_fonts.h"

#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <span>

#include "platform/text.h"

namespace tav {
namespace {

// Counted in bytes, not characters; a longer name is passed over, not cut.
constexpr size_t kMaxFamilyLength = 31;

/// The part of fontconfig's interface that is used here.
class Fontconfig {
public:
    struct Pattern;
    // Has the layout of the library's own FcFontSet, whose memory is read directly, so the order
    // and types of the members must stay.
    struct FontSet {
        int count;
        int capacity;
        Pattern** fonts;
    };
    using FontSetPtr = std::unique_ptr<FontSet, void (*)(FontSet*)>;

    /// Null when the library is not installed.
    static const Fontconfig* Get() {
        // Built once, even when threads race for it, and a failure is remembered as well. The
        // library is never closed, which keeps the bound pointers valid.
        static const Fontconfig instance;
        return instance.usable_ ? &instance : nullptr;
    }

    /// All fonts, those nearest to a description such as "serif:bold" first. May be null.
    FontSetPtr SortedFonts(const std::string& description) const {
        const std::unique_ptr<Pattern, void (*)(Pattern*)> pattern(parseName_(description.c_str()), destroyPattern_);
        if (!pattern) return {nullptr, destroyFontSet_};
        // Both substitutions must precede the sort, which expects a pattern that has been through
        // them. The null stands for the current configuration.
        applyConfiguration_(nullptr, pattern.get(), kMatchPattern);
        applyDefaults_(pattern.get());
        int result = 0;
        // The false turns trimming off. With it on, fontconfig would drop fonts that add no
        // characters to those before them, and an installed family could be missing from the list.
        return {sortFonts_(nullptr, pattern.get(), false, nullptr, &result), destroyFontSet_};
    }

    /// A font can belong to several families; empty after the last.
    std::string_view Family(Pattern* font, int number) const {
        const char* name = nullptr;
        return getString_(font, "family", number, &name) == kFound ? name : "";
    }

    bool IsFixedPitch(Pattern* font) const {
        int spacing = 0;
        // A font without the property counts as proportional. Fontconfig's dual width, 90, is not
        // fixed pitch, while its character cell, 110, is.
        return getInteger_(font, "spacing", 0, &spacing) == kFound && spacing >= kMonospaced;
    }

    bool HasCharacters(Pattern* font, std::u16string_view characters) const {
        void* coverage = nullptr;
        return getCoverage_(font, "charset", 0, &coverage) == kFound &&
               std::ranges::all_of(characters, [&](char16_t character) { return covers_(coverage, character); });
    }

private:
    static constexpr int kFound = 0;
    static constexpr int kMatchPattern = 0;
    static constexpr int kMonospaced = 100;

    Fontconfig() {
        void* const library = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
        // The pointer type is deduced from the member, so the cast gives each symbol the signature
        // declared below. Nothing checks that against the library: a changed declaration must
        // match the real function.
        const auto bind = [library]<class Entry>(Entry& entry, const char* name) {
            entry = reinterpret_cast<Entry>(dlsym(library, name));
            return entry != nullptr;
        };
        // One missing function makes the whole library unusable, so the other methods need not
        // test their pointers.
        usable_ = library && bind(parseName_, "FcNameParse") && bind(destroyPattern_, "FcPatternDestroy") &&
                  bind(applyConfiguration_, "FcConfigSubstitute") && bind(applyDefaults_, "FcDefaultSubstitute") &&
                  bind(sortFonts_, "FcFontSort") && bind(destroyFontSet_, "FcFontSetDestroy") &&
                  bind(getString_, "FcPatternGetString") && bind(getInteger_, "FcPatternGetInteger") &&
                  bind(getCoverage_, "FcPatternGetCharSet") && bind(covers_, "FcCharSetHasChar");
    }

    bool usable_ = false;
    Pattern* (*parseName_)(const char*) = nullptr;
    void (*destroyPattern_)(Pattern*) = nullptr;
    int (*applyConfiguration_)(void*, Pattern*, int) = nullptr;
    void (*applyDefaults_)(Pattern*) = nullptr;
    FontSet* (*sortFonts_)(void*, Pattern*, int, void**, int*) = nullptr;
    void (*destroyFontSet_)(FontSet*) = nullptr;
    int (*getString_)(Pattern*, const char*, int, const char**) = nullptr;
    int (*getInteger_)(Pattern*, const char*, int, int*) = nullptr;
    int (*getCoverage_)(Pattern*, const char*, int, void**) = nullptr;
    int (*covers_)(void*, uint32_t) = nullptr;
};

// A bold serif request gives "serif:bold". With kAny the family part stays empty, as in ":bold".
std::string Describe(const FontRequest& request) {
    std::string description;
    if (request.design == FontDesign::kSerif) description = "serif";
    // An unescaped hyphen would end the family name and begin a point size.
    if (request.design == FontDesign::kSans) description = "sans\\-serif";
    if (request.design == FontDesign::kFixed) description = "monospace";
    if (request.bold) description += ":bold";
    if (request.italic) description += ":italic";
    return description;
}

/// The first family, of a font that has the characters, which `accept(family, isFixedPitch)` takes.
template <class Predicate>
std::string FirstFamily(const FontRequest& request, Predicate accept) {
    const Fontconfig* const fontconfig = Fontconfig::Get();
    if (!fontconfig) return {};
    const Fontconfig::FontSetPtr sorted = fontconfig->SortedFonts(Describe(request));
    if (!sorted) return {};

    for (Fontconfig::Pattern* const font : std::span(sorted->fonts, sorted->count)) {
        if (!fontconfig->HasCharacters(font, request.characters)) continue;
        std::string_view family;
        // Family gives an empty name past the last number, which ends the loop.
        for (int number = 0; !(family = fontconfig->Family(font, number)).empty(); ++number) {
            // The view points into the font's pattern, which goes with the sorted set on return,
            // so the name is copied.
            if (accept(family, fontconfig->IsFixedPitch(font))) return std::string(family);
        }
    }
    return {};
}

}  // namespace

std::string FindFontFamily(const FontRequest& request) {
    return FirstFamily(request, [&](std::string_view family, bool isFixedPitch) {
        // A fixed request takes only fixed-pitch fonts, and a serif or sans request refuses them,
        // even where fontconfig ranks them first.
        const bool pitchFits =
            request.design == FontDesign::kAny || isFixedPitch == (request.design == FontDesign::kFixed);
        return pitchFits && family.size() <= kMaxFamilyLength;
    });
}

bool IsFontFamilyInstalled(std::string_view family, std::u16string_view characters) {
    const auto isWanted = [&](std::string_view candidate, bool) { return EqualsIgnoringCase(candidate, family); };
    // With no design or style in the request, the walk goes on until some font has both the name
    // and the characters.
    return !FirstFamily({characters}, isWanted).empty();
}

}  // namespace tav

// Numbers are read and printed the same way whatever locale the host has chosen.
#pragma once

#include <locale.h>

namespace tav {

/// While it lives, the C library's conversions on this thread follow the "C" locale.
class ClassicLocale {
public:
    ClassicLocale() : previous_(uselocale(Classic())) {}
    ~ClassicLocale() { uselocale(previous_); }
    ClassicLocale(const ClassicLocale&) = delete;
    ClassicLocale& operator=(const ClassicLocale&) = delete;

private:
    static locale_t Classic() {
        static const locale_t classic = newlocale(LC_ALL_MASK, "C", nullptr);
        return classic;
    }

    locale_t previous_;
};

}  // namespace tav

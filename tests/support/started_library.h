// Keeps the library started for a scope, or as a member for a fixture.
#pragma once

#include <gtest/gtest.h>
#include <tav/kernel.h>

namespace tav::test {

class StartedLibrary {
public:
    StartedLibrary() {
        const tagTAVERR result = TavInit(0);
        EXPECT_TRUE(result == TAV_OK || result == API_INIT_WARN) << "TavInit gave " << result;
    }
    StartedLibrary(const StartedLibrary&) = delete;
    StartedLibrary& operator=(const StartedLibrary&) = delete;
    ~StartedLibrary() { EXPECT_EQ(TavQuit(), TAV_OK); }
};

}  // namespace tav::test

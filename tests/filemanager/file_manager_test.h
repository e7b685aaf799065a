// A started file manager and an empty folder for each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tav/fm.hpp>

#include "support/full_medium.h"
#include "support/temp_folder.h"

namespace tav::test {

class FileManagerTest : public ::testing::Test {
protected:
    FileManagerTest() { EXPECT_EQ(FMInit(), FM_OK); }
    ~FileManagerTest() override { EXPECT_EQ(FMQuit(), FM_OK); }

    TempFolder folder_;
};

/// The code that `work` throws.
template <class Work>
_FM_ERROR Thrown(const Work& work) {
    try {
        work();
        return FM_OK;
    } catch (const CFMError& error) {
        return error.get_m_Id();
    }
}

/// The code and the text of what `work` throws, as "7 CCheck::IsOpened".
template <class Work>
std::string ThrownWithOrigin(const Work& work) {
    try {
        work();
        return "nothing";
    } catch (const CFMError& error) {
        return std::to_string(error.get_m_Id()) + ' ' + (error.get_m_Str() ? error.get_m_Str() : "");
    }
}

/// Runs `work` while no file may grow beyond `bytes`, as on a full medium.
template <class Work>
void WithFileSizeLimit(rlim_t bytes, const Work& work) {
    const FullMedium medium(bytes);
    work();
}

/// From the position to the end.
inline std::string ReadRest(CFMStreamExcp& stream) {
    std::string text(stream.GetStreamSize(), '\0');
    text.resize(stream.Read(text.data(), text.size()));
    return text;
}

inline void WriteText(CFMStreamExcp& stream, const std::string& text) {
    EXPECT_EQ(stream.Write(text.data(), text.size()), text.size());
}

}  // namespace tav::test

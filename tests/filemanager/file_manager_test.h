// A started file manager and an empty folder for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <tav/fm.hpp>
#include <vector>

#include "support/full_medium.h"
#include "support/temp_folder.h"

namespace tav::test {

class FileManagerTest : public ::testing::Test {
protected:
    FileManagerTest() { EXPECT_EQ(FMInit(), FM_OK); }
    ~FileManagerTest() override { EXPECT_EQ(FMQuit(), FM_OK); }

    TempFolder folder_;
};

/// The temporary folder is one of its own while this lives.
class OwnTemporaryFolder {
public:
    OwnTemporaryFolder() {
        if (const char* folder = getenv("TEMP")) former_ = folder;
        setenv("TEMP", folder_.Path().c_str(), 1);
    }
    OwnTemporaryFolder(const OwnTemporaryFolder&) = delete;
    OwnTemporaryFolder& operator=(const OwnTemporaryFolder&) = delete;
    ~OwnTemporaryFolder() { former_ ? setenv("TEMP", former_->c_str(), 1) : unsetenv("TEMP"); }

    std::vector<std::string> Names() const { return folder_.Names(); }

private:
    TempFolder folder_;
    std::optional<std::string> former_;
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

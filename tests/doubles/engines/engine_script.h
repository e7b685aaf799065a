// The script of "engines.dll", one module with the entries of every engine and both kinds of plug-in. A test installs
// it under the names that it needs, all of which share this script, and reaches that through the entry
// "GetEngineScript".
#pragma once

#include <tav/engine_module.h>

#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace tav::test {

/// A call of an entry that recognises.
struct EngineCall {
    std::string entry;
    HIMG image;
    LPCALLBACKFN progress;
    TAV_LETTER_CALLBACK deliver;
    /// One letter at the corner of each of the engine's zones, in the pixels of the recognition image.
    std::vector<tagLETTER> letters;

    /// What an engine does without a script: it reports progress and delivers those letters.
    tagTAVERR Read() const {
        tagPROGRESSMONITOR report{.process = TAV_PROCESS_RECOGNIZE_2, .percent = 50, .reserved = {}};
        if (progress && progress(&report) != TAV_OK) return TAV_ERR_CANCELLED;
        for (tagLETTER letter : letters) {
            if (const tagTAVERR refusal = deliver(&letter)) return refusal;
        }
        return TAV_OK;
    }
};

struct EngineScript {
    /// By entry; others answer 0.
    std::map<std::string, int> answers;
    /// By entry, in place of EngineCall::Read.
    std::map<std::string, std::function<tagTAVERR(EngineCall&)>> readers;
    /// What the 2-D barcode kit finds in every zone.
    std::vector<std::pair<std::string, FCS_BARCODE>> barcodes;
    int partialReads = 0;

    /// Notes a call as "Entry argument argument" and gives its answer.
    tagTAVERR Note(const std::string& entry, const auto&... arguments) {
        std::ostringstream line;
        line << entry;
        ((line << ' ' << arguments), ...);
        const std::lock_guard lock(mutex_);
        calls_.push_back(line.str());
        return static_cast<tagTAVERR>(answers.contains(entry) ? answers.at(entry) : 0);
    }

    /// The calls since the last request that contain `part`.
    std::vector<std::string> TakeCalls(const std::string& part = "") {
        const std::lock_guard lock(mutex_);
        std::erase_if(calls_, [&](const std::string& call) { return call.find(part) == std::string::npos; });
        return std::move(calls_);
    }

    /// Runs the entry's reader, and then gives its answer.
    tagTAVERR Run(EngineCall call, const auto&... arguments) {
        const tagTAVERR answer = Note(call.entry, arguments...);
        const tagTAVERR result = readers.contains(call.entry) ? readers.at(call.entry)(call) : call.Read();
        return result != TAV_OK ? result : answer;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> calls_;
};

}  // namespace tav::test

extern "C" TAV_API tav::test::EngineScript* GetEngineScript();

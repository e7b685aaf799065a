// The scan of one page: reserves the scanner, and sorts the module's calls into plain events for a receiver.
#pragma once

#include <tav/scanner_module.h>

#include <string>

#include "preprocess/loading/load_rules.h"

namespace tav {

struct ScannedPage {
    SIZE size;
    SIZE dpi;
    WORD bitsPerPixel;
    int layout;  ///< a LineLayout
};

/// An event that answers with an error stops the scan.
class ScanReceiver {
public:
    virtual ~ScanReceiver() = default;

    /// No page has begun yet.
    virtual tagTAVERR OnWaiting(bool forScanner) = 0;
    virtual tagTAVERR OnProgress(int /*done*/, int /*total*/) { return TAV_OK; }

    // A page comes either line by line...
    virtual LoadError OnStart(const ScannedPage& page) = 0;
    virtual tagTAVERR OnLine(const BYTE* line) = 0;
    virtual tagTAVERR OnEnd() { return TAV_OK; }

    // ...or in a file that the scanner writes.
    virtual tagTAVERR OnStartOfFile() = 0;
    virtual tagTAVERR OnFile(const char* path) = 0;

    bool HasCancelled() const { return cancelled_; }

protected:
    /// Marks an event's answer as the client's wish, and not as a failure.
    tagTAVERR Cancel(tagTAVERR answer) {
        cancelled_ = true;
        return answer;
    }

private:
    bool cancelled_ = false;
};

struct ScanOutcome {
    int status = KEV_OK;
    std::string statusText;
    LoadError error;  ///< the receiver's, or that the module is not loaded

    bool Succeeded() const { return status == KEV_OK && !error; }
};

/// Scans of several threads take turns.
ScanOutcome ScanPage(ScanReceiver& receiver);

}  // namespace tav

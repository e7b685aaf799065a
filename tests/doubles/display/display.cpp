// A debug display without a screen. It appends every record to the file named by TAV_DISPLAY_RECORDS and reports the
// end of destroyed windows. Animate with the number of an event type has it post such an event a moment later; with a
// negative number it dies.
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>
#include <tav/display_protocol.hpp>
#include <tav/manwin.hpp>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

using namespace tav::display;

namespace {

// Plays the display's side of a protocol over a shared memory block. After main has mapped the
// block, Run signals the semaphore and serves one batch of records for each command from the
// socket. DrawBatch walks the packed records, saves them and queues events, which Post hands over
// one by one once the batch is released. A check that fails in Require ends the process.
constexpr uint32_t kFirstWindow = 1000;
constexpr char kClipboardText[] = "copied";
constexpr useconds_t kReactionTime = 200000;

struct RecordHead {
    uint32_t window;
    Operation operation;
    int32_t operands[2];
};

// Gives the step to the next record. Code 4 takes 12 bytes from the table; code 0 has no fixed
// length there, so its first operand is the length.
size_t LengthOf(const RecordHead& record) {
    // By operation code; 0 where the record carries its length.
    constexpr size_t kLengths[] = {0,  0,  8, 0,  12, 8,  12, 8, 12, 24, 20, 12, 12, 12, 12,
                                   12, 12, 0, 16, 16, 24, 24, 0, 0,  0,  64, 0,  0,  12};
    const size_t fixed = kLengths[static_cast<size_t>(record.operation)];
    return fixed ? fixed : record.operands[0];
}

void Require(bool succeeded) {
    if (!succeeded) std::_Exit(EXIT_FAILURE);
}

class Display {
public:
    Display(SharedBlock& block, const char* recordsPath) : block_(block), records_(recordsPath, std::ios::binary) {}

    void Run() {
        Require(write(block_.clipboard, kClipboardText, std::strlen(kClipboardText)) > 0);
        // Taken before the semaphore is signalled, and held except while Post has an event on
        // offer.
        Require(lockf(block_.eventMutex, F_LOCK, 0) == 0);
        block_.displayWindow = getpid();
        eventfd_write(block_.semaphore, 1);
        for (uint32_t command; read(block_.commandSocket, &command, sizeof command) == sizeof command;) {
            Require(command == kDrawCommand && block_.fillOffset == kBatchWithDisplay);
            DrawBatch();
            for (const EventRecord& event : std::exchange(events_, {})) Post(event);
        }
    }

private:
    void DrawBatch() {
        Require(lockf(block_.batchMutex, F_LOCK, 0) == 0);
        size_t offset = 0;
        for (int left = block_.operationCount; left > 0; --left) {
            RecordHead record{};
            // A record near the end of the buffer can be shorter than the head; the copy stops at
            // the buffer's end and the rest stays zero.
            std::memcpy(&record, block_.operations + offset, std::min(sizeof record, kOperationBytes - offset));
            Obey(record);
            offset += LengthOf(record);
        }
        // The offset is now the length of the whole batch. Flushing comes before done is set, so a
        // client that sees done finds the records in the file.
        records_.write(reinterpret_cast<const char*>(block_.operations), offset).flush();
        std::atomic_ref(block_.done) = true;
        Require(lockf(block_.batchMutex, F_ULOCK, 0) == 0);
    }

    void Obey(const RecordHead& record) {
        switch (record.operation) {
            case Operation::CreateWindow:
            case Operation::CreateTextWindow:
            case Operation::CloneWindow:
                // Windows are numbered in order of creation, so the number less 1000 is the index
                // into clientIds_: the third window is 1002, at index 2.
                block_.creationReply = kFirstWindow + clientIds_.size();
                clientIds_.push_back(record.operands[1]);
                break;
            case Operation::DestroyWindow:
                Queue(record.window, MW_DESTROYED);
                break;
            case Operation::Animate:
                Queue(record.window, record.operands[0]);
                break;
            default:
                break;
        }
    }

    void Queue(uint32_t window, int32_t type) {
        events_.push_back({clientIds_.at(window - kFirstWindow), type, {1, 2, 3, 4, 5}});
    }

    void Post(const EventRecord& event) {
        usleep(kReactionTime);
        // The number from Animate arrives here unchecked, so zero or a negative one ends the
        // process, after its batch was saved and marked done.
        Require(event.type > 0);
        block_.event = event;
        Require(lockf(block_.eventMutex, F_ULOCK, 0) == 0);
        // The client takes the event by setting its type back to MW_NO_EVENT; until then the
        // block's one event slot is occupied.
        while (std::atomic_ref(block_.event.type) != MW_NO_EVENT) {
            // F_TEST gives 0 when no other process holds the lock, which here means that the
            // client is gone and the wait would not end.
            Require(lockf(block_.clientMutex, F_TEST, 0) != 0);
            usleep(1000);
        }
        Require(lockf(block_.eventMutex, F_LOCK, 0) == 0);
    }

    SharedBlock& block_;
    std::ofstream records_;
    std::vector<uint32_t> clientIds_;
    std::vector<EventRecord> events_;
};

}  // namespace

int main(int count, char** arguments) {
    const char* recordsPath = std::getenv("TAV_DISPLAY_RECORDS");
    Require(count == 2 && recordsPath);
    void* block = mmap(nullptr, sizeof(SharedBlock), PROT_READ | PROT_WRITE, MAP_SHARED, std::atoi(arguments[1]), 0);
    Require(block != MAP_FAILED);
    Display(*static_cast<SharedBlock*>(block), recordsPath).Run();
}

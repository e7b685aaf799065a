#include "raster/drawing_program.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace tav::pdf {
namespace {

/// Beside the module, in the home folder.
constexpr const char* kProgramName = "gsbmp/gsbmp.exe";
/// Where the program finds the document.
constexpr int kDocumentDescriptor = 3;
/// Our own descriptors lie above those that the program is given, so that no copy into place overwrites another.
constexpr int kLeastOwnDescriptor = kDocumentDescriptor + 1;
/// Rows pass in fewer turns through a larger pipe, where the system grants one.
constexpr int kRowsPipeSize = 1024 * 1024;
constexpr size_t kReadBlock = kRowsPipeSize;
/// How often the caller is asked whether to stop while the program is silent.
constexpr int kAskEveryMs = 20;
/// A complaint is cut here, so that a program that writes without line ends fills no memory.
constexpr size_t kLongestComplaint = 511;

std::string ProgramPath() {
    Dl_info module{};
    if (dladdr(reinterpret_cast<const void*>(&ProgramPath), &module) == 0 || !module.dli_fname) return {};
    const std::string path = module.dli_fname;
    return path.starts_with('/') ? path.substr(0, path.rfind('/') + 1) + kProgramName : std::string();
}

/// The descriptors of one run: the ends of three pipes and a copy of the document's.
enum End : size_t { kPasswordIn, kPasswordOut, kRowsIn, kRowsOut, kComplaintsIn, kComplaintsOut, kDocument, kEnds };

/// They are closed when the run ends.
class Descriptors {
public:
    Descriptors() { numbers_.fill(-1); }
    Descriptors(const Descriptors&) = delete;
    Descriptors& operator=(const Descriptors&) = delete;
    ~Descriptors() {
        for (const int number : numbers_) CloseNumber(number);
    }

    /// A pipe whose ends are `read` and `write`, both above the program's own descriptors.
    bool OpenPipe(End read, End write) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return false;
        numbers_[read] = Raised(ends[0]);
        numbers_[write] = Raised(ends[1]);
        return numbers_[read] >= 0 && numbers_[write] >= 0;
    }
    bool Copy(End end, int number) {
        return (numbers_[end] = fcntl(number, F_DUPFD_CLOEXEC, kLeastOwnDescriptor)) >= 0;
    }
    int operator[](End end) const { return numbers_[end]; }
    void Close(End end) { CloseNumber(std::exchange(numbers_[end], -1)); }

private:
    static int Raised(int number) {
        const int raised = fcntl(number, F_DUPFD_CLOEXEC, kLeastOwnDescriptor);
        close(number);
        return raised;
    }
    static void CloseNumber(int number) {
        if (number >= 0) close(number);
    }

    std::array<int, kEnds> numbers_;
};

/// The password goes through a pipe, since a command line is open to every user of the machine. It is written whole
/// before the program starts, so a longer one than the pipe holds is not passed on.
bool PassPassword(Descriptors& ends, const std::string& password) {
    if (!ends.OpenPipe(kPasswordIn, kPasswordOut)) return false;
    const int out = ends[kPasswordOut];
    if (fcntl(out, F_SETFL, O_NONBLOCK) != 0) return false;
    const bool written = password.empty() || write(out, password.data(), password.size()) == std::ssize(password);
    ends.Close(kPasswordOut);
    return written;
}

/// The process, or -1 with `cause` set to the system's error number.
pid_t Start(const Drawing& drawing, const std::string& program, Descriptors& ends, int& cause) {
    std::vector<std::string> arguments{program,
                                       "/s:/proc/self/fd/" + std::to_string(kDocumentDescriptor),
                                       "/p:" + std::to_string(drawing.pageIndex),
                                       "/rx:" + std::to_string(drawing.dpi),
                                       drawing.gray ? "/f:gray8" : "/f:rgb24",
                                       "/w:" + std::to_string(drawing.size.cx),
                                       "/h:" + std::to_string(drawing.size.cy)};
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[kPasswordIn], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[kRowsOut], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[kComplaintsOut], STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[kDocument], kDocumentDescriptor);
    // What the client has open is none of the program's business.
    posix_spawn_file_actions_addclosefrom_np(&actions, kLeastOwnDescriptor);
    // The client's threads may block signals, or ignore a broken pipe, which the program must not inherit.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigaddset(&signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t process = -1;
    cause = program.empty() ? ENOENT : posix_spawn(&process, program.c_str(), &actions, &attributes, pointers.data(), environ);
    if (cause != 0) process = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return process;
}

/// How the reading of the program's output ended.
enum class Reading { Whole, Stopped, Cancelled, Broken };

/// Hands the rows to `row` as they come whole, and no more than the page has.
class Rows {
public:
    Rows(size_t size, size_t most) : size_(size), most_(most) {}

    Reading Add(std::string_view bytes, const std::function<bool(const uint8_t*)>& row) {
        while (!bytes.empty()) {
            const size_t part = std::min(bytes.size(), size_ - pending_.size());
            pending_.append(bytes.substr(0, part));
            bytes.remove_prefix(part);
            if (pending_.size() < size_) break;
            if (++count_ > most_) return Reading::Broken;
            if (!row(reinterpret_cast<const uint8_t*>(pending_.data()))) return Reading::Stopped;
            pending_.clear();
        }
        return Reading::Whole;
    }

    bool AreAll() const { return count_ == most_ && pending_.empty(); }

private:
    size_t size_;
    size_t most_;
    std::string pending_;
    size_t count_ = 0;
};

/// Hands the complaints to `complaint` a line at a time.
class Lines {
public:
    explicit Lines(const std::function<void(const std::string&)>& complaint) : complaint_(complaint) {}
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;
    ~Lines() { EndLine(); }

    void Add(std::string_view bytes) {
        for (const char byte : bytes) {
            if (byte == '\n') {
                EndLine();
            } else if (pending_.size() < kLongestComplaint) {
                pending_ += byte;
            }
        }
    }

private:
    void EndLine() {
        if (!pending_.empty()) complaint_(std::exchange(pending_, {}));
    }

    const std::function<void(const std::string&)>& complaint_;
    std::string pending_;
};

/// Reads the rows and the complaints as they come, until the program has closed both or the caller asks to stop.
Reading ReadAll(const Descriptors& ends, Rows& rows, Lines& complaints,
                const std::function<bool(const uint8_t*)>& row, const std::function<bool()>& cancelled) {
    std::array<pollfd, 2> streams{pollfd{ends[kRowsIn], POLLIN, 0}, pollfd{ends[kComplaintsIn], POLLIN, 0}};
    std::string block(kReadBlock, '\0');
    while (streams[0].fd >= 0 || streams[1].fd >= 0) {
        if (cancelled()) return Reading::Cancelled;
        if (poll(streams.data(), streams.size(), kAskEveryMs) < 0) {
            if (errno == EINTR) continue;
            return Reading::Broken;
        }
        for (size_t stream = 0; stream < streams.size(); ++stream) {
            if (streams[stream].fd < 0 || streams[stream].revents == 0) continue;
            const ssize_t read = ::read(streams[stream].fd, block.data(), block.size());
            if (read < 0 && errno == EINTR) continue;
            if (read <= 0) {
                streams[stream].fd = -1;
            } else if (stream == 0) {
                const Reading reading = rows.Add(std::string_view(block.data(), read), row);
                if (reading != Reading::Whole) return reading;
            } else {
                complaints.Add(std::string_view(block.data(), read));
            }
        }
    }
    return Reading::Whole;
}

}  // namespace

DrawingEnd DrawInProgram(const Drawing& drawing, const std::function<bool(const uint8_t*)>& row,
                         const std::function<void(const std::string&)>& complaint,
                         const std::function<bool()>& cancelled, std::string& failure) {
    const size_t rowSize = static_cast<size_t>(drawing.size.cx) * (drawing.gray ? 1 : 3);
    Descriptors ends;
    if (!PassPassword(ends, drawing.password) || !ends.OpenPipe(kRowsIn, kRowsOut) ||
        !ends.OpenPipe(kComplaintsIn, kComplaintsOut) || !ends.Copy(kDocument, drawing.document)) {
        failure = std::string("the page's drawing program cannot be given its pipes: ") + std::strerror(errno);
        return DrawingEnd::Failed;
    }
    fcntl(ends[kRowsIn], F_SETPIPE_SZ, kRowsPipeSize);
    const std::string program = ProgramPath();
    int cause = 0;
    const pid_t process = Start(drawing, program, ends, cause);
    for (const End given : {kPasswordIn, kRowsOut, kComplaintsOut, kDocument}) ends.Close(given);
    if (process < 0) {
        failure = "the drawing program " + (program.empty() ? std::string(kProgramName) : program) +
                  " cannot be started: " + std::strerror(cause);
        return DrawingEnd::NotStarted;
    }

    Rows rows(rowSize, drawing.size.cy);
    Reading reading = Reading::Whole;
    {
        Lines complaints(complaint);
        reading = ReadAll(ends, rows, complaints, row, cancelled);
    }
    if (reading != Reading::Whole) kill(process, SIGKILL);
    ends.Close(kRowsIn);
    ends.Close(kComplaintsIn);
    int status = 0;
    // A host that reaps all children leaves no status; then the rows have to tell.
    const bool ended = TEMP_FAILURE_RETRY(waitpid(process, &status, 0)) == process;
    if (reading == Reading::Stopped) return DrawingEnd::Stopped;
    if (reading == Reading::Cancelled) {
        failure = "the page was not drawn within the time-out, and its drawing program was ended";
        return DrawingEnd::Failed;
    }
    const bool succeeded = !ended || (WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS);
    if (reading == Reading::Whole && succeeded && rows.AreAll()) return DrawingEnd::Drawn;
    failure = reading == Reading::Whole && ended && WIFSIGNALED(status) ? "the drawing program ended by signal " + std::to_string(WTERMSIG(status))
                                           : "the drawing program did not give the page's rows";
    return DrawingEnd::Failed;
}

}  // namespace tav::pdf

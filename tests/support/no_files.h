// Names that stand for something other than a plain file, one of each kind, for the tests of the answers that say what
// a name stands for.
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/named_pipe.h"

namespace tav::test {

/// A socket bound to a name, which goes with the object.
class BoundSocket {
public:
    explicit BoundSocket(std::string path)
        : path_(std::move(path)), socket_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
        path_.copy(address.sun_path, sizeof address.sun_path - 1);
        bound_ = socket_ >= 0 && bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    ~BoundSocket() {
        if (socket_ >= 0) close(socket_);
        if (bound_) unlink(path_.c_str());
    }

    bool IsBound() const { return bound_; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    int socket_;
    bool bound_ = false;
};

/// A pipe without a name, whose reading end is known by the name of its descriptor, "/dev/fd/N", as the shell's
/// "<(...)" gives it.
class UnnamedPipe {
public:
    UnnamedPipe() : made_(pipe2(ends_, O_CLOEXEC) == 0) {}
    UnnamedPipe(const UnnamedPipe&) = delete;
    UnnamedPipe& operator=(const UnnamedPipe&) = delete;
    ~UnnamedPipe() {
        if (!made_) return;
        for (const int end : ends_) close(end);
    }

    bool IsMade() const { return made_; }
    std::string ReadingEnd() const { return "/dev/fd/" + std::to_string(ends_[0]); }

private:
    int ends_[2] = {-1, -1};
    bool made_;
};

/// What a name stands for, and how the library speaks of it.
struct NoFile {
    std::string path;
    std::string kind;  ///< "a named pipe", "a pipe" that has no name, "a folder", "a socket" or "a device"
};

/// In a folder: a named pipe that nobody reads, on which nothing waits for long (NamedPipe), a folder, a socket, the
/// reading end of a pipe without a name, and the device /dev/zero.
class NoFiles {
public:
    explicit NoFiles(const std::string& folder)
        : pipe_(folder + "pipe"),
          socket_(folder + "socket"),
          folderMade_(mkdir((folder + "folder").c_str(), 0700) == 0),
          all_{{pipe_.Path(), "a named pipe"},
               {folder + "folder", "a folder"},
               {socket_.Path(), "a socket"},
               {unnamed_.ReadingEnd(), "a pipe"},
               {"/dev/zero", "a device"}} {}

    bool AreMade() const { return pipe_.IsMade() && socket_.IsBound() && unnamed_.IsMade() && folderMade_; }
    const std::vector<NoFile>& All() const { return all_; }

private:
    NamedPipe pipe_;
    BoundSocket socket_;
    UnnamedPipe unnamed_;
    bool folderMade_;
    std::vector<NoFile> all_;
};

}  // namespace tav::test

// How the compound-file store fails.
#pragma once

#include <cstdint>
#include <new>
#include <optional>

namespace tav::compound {

/// The result codes that structured storage is known by.
enum class Status : uint32_t {
    InvalidFunction = 0x80030001,
    NotFound = 0x80030002,
    TooManyOpenFiles = 0x80030004,
    AccessDenied = 0x80030005,
    InsufficientMemory = 0x80030008,
    WriteFault = 0x8003001D,
    ReadFault = 0x8003001E,
    ShareViolation = 0x80030020,
    AlreadyExists = 0x80030050,  ///< Also for opening a file that is not a compound one.
    InvalidParameter = 0x80030057,
    MediumFull = 0x80030070,
    InvalidName = 0x800300FC,
    Reverted = 0x80030102,  ///< The element has been destroyed or closed.
    Corrupt = 0x80030109,
};

struct Failure {
    Status status;
};

inline void Require(bool condition, Status otherwise) {
    if (!condition) throw Failure{otherwise};
}

/// Runs a call into the store: nothing when it returns, else the status that it fails with, a lack of memory included.
template <class Call>
std::optional<Status> FailureOf(const Call& call) {
    try {
        call();
        return std::nullopt;
    } catch (const Failure& failure) {
        return failure.status;
    } catch (const std::bad_alloc&) {
        return Status::InsufficientMemory;
    }
}

/// Throws the failure of the last system call; `otherwise` stands for the causes that have no code of their own.
[[noreturn]] void ThrowSystemFailure(Status otherwise);

}  // namespace tav::compound

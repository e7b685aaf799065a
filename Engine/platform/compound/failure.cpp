#include "platform/compound/failure.h"

#include <cerrno>

namespace tav::compound {

void ThrowSystemFailure(Status otherwise) {
    switch (errno) {
        case ENOENT:
        case ENOTDIR:
            throw Failure{Status::NotFound};
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            throw Failure{Status::AccessDenied};
        case EMFILE:
        case ENFILE:
            throw Failure{Status::TooManyOpenFiles};
        case ENOMEM:
            throw Failure{Status::InsufficientMemory};
        case EWOULDBLOCK:
            throw Failure{Status::ShareViolation};
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            throw Failure{Status::MediumFull};
        case ENAMETOOLONG:
            throw Failure{Status::InvalidName};
        default:
            throw Failure{otherwise};
    }
}

}  // namespace tav::compound

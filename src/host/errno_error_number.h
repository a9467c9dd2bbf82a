#ifndef LISTORA_HOST_ERRNO_ERROR_NUMBER_H_
#define LISTORA_HOST_ERRNO_ERROR_NUMBER_H_

namespace listora {

// The error number for a failed open, read or write with the host's errno `err`, for the
// conditions that do not depend on which part of a path is missing.
int ErrorNumberForErrno(int err);

}  // namespace listora

#endif  // LISTORA_HOST_ERRNO_ERROR_NUMBER_H_

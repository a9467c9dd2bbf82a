#ifndef LISTORA_RUN_ERROR_TRAP_H_
#define LISTORA_RUN_ERROR_TRAP_H_

#include <string_view>

#include "base/failure.h"
#include "run/console.h"

namespace listora {

// Where a failure goes. Under the general policy (the run driver's catch) a failure is
// reported here and ends the run; the conference policy (the directory-list stage) and the
// directory policy (the opening of a directory text) pass over one item silently.

// The message of a missing file, chosen by the operation that failed to open it; empty for
// operations that have none.
std::string_view MissingFileMessage(FailurePoint point);

// The general policy's report on the cleared screen: the missing-file message for error 53,
// else the error number, the failure point and whom to notify.
void ReportFailure(const Failure& failure, Console& console);

// Who the report tells the operator to notify.
std::string_view SupportAddress();

}  // namespace listora

#endif  // LISTORA_RUN_ERROR_TRAP_H_

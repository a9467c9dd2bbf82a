#ifndef LISTORA_HOST_STOP_SIGNALS_H_
#define LISTORA_HOST_STOP_SIGNALS_H_

#include <string>

namespace listora {

// Makes SIGINT, SIGTERM and SIGHUP end the program at once: the files named by RemoveOnStop()
// are removed, a terminal gets its colours and modes reset, one line naming the signal goes to
// standard error, and the exit status is 128 + the signal number. A signal that the program
// was started with ignored (nohup, a script's background job) stays ignored. SIGPIPE is
// ignored, so that output to a reader that has gone is a failed write like any other.
void HandleStopSignals(bool terminal_output);

// A file a stop removes from now on, besides those already named: a page being written under
// its temporary name, the search data's, the copy that is to take the place of a hard-linked
// file, or a link of the link tree. At most three are named at a time; a path too long to keep
// cannot be opened either, so it is not kept.
void RemoveOnStop(const std::string& host_path);
// A stop no longer removes the file: it has been renamed or removed.
void KeepOnStop(const std::string& host_path);
// The same for the entry `name` of a folder held open by `folder_handle`: a link of the link
// tree made under its temporary name until it is renamed over the one it replaces.
void RemoveOnStopIn(int folder_handle, const std::string& name);
void KeepOnStopIn(int folder_handle, const std::string& name);

}  // namespace listora

#endif  // LISTORA_HOST_STOP_SIGNALS_H_

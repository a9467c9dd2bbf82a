#ifndef LISTORA_TESTS_END_TO_END_H_
#define LISTORA_TESTS_END_TO_END_H_

// Helpers for tests that run the real listora binary in a temporary folder on a board that
// the test writes byte by byte.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace listora_test {

// A fresh temporary folder, removed with everything in it when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // Writes `bytes` to the file at `relative` (folders made as needed).
  void Put(std::string_view relative, std::string_view bytes) const;
  void MakeFolder(std::string_view relative) const;
  // The bytes of the file at `relative`, or nothing when there is no such file.
  std::optional<std::string> Get(std::string_view relative) const;
  bool Exists(std::string_view relative) const;
  // Every regular file below the folder, as sorted relative paths.
  std::vector<std::string> Files() const;
  // Every entry below the folder by its relative path: a regular file with its bytes, a
  // folder as "<folder>", a symbolic link as "-> " and its target, anything else as "<other>".
  // Equal before and after a run when the run created, removed and changed nothing.
  std::map<std::string, std::string> EveryEntry() const;

 private:
  std::string path_;
};

struct RunResult {
  int exit_status = -1;  // also 128 + the signal number for a program killed by a signal
  int killed_by = 0;     // the signal that killed the program, or 0 when it exited
  std::string out;       // standard output
  std::string err;       // standard error
};

// Where the program's standard output goes; it is never a terminal.
enum class Output {
  kCaptured,           // a file, read back as RunResult::out
  kFullDevice,         // /dev/full, where every write finds no room
  kPipeWithoutReader,  // a pipe whose reading end is already closed
  kClosed,             // no standard output at all
};

// Runs the listora binary with `args` in the folder `cwd`, standard input from /dev/null.
RunResult RunListora(const std::string& cwd, const std::vector<std::string>& args = {},
                     Output output = Output::kCaptured);

// The listora binary started with `args` in `cwd` and left running, for tests that stop it
// from outside. A program still running when the object goes is killed.
class RunningListora {
 public:
  // `ignored_signals` are ignored from the program's start, as nohup ignores SIGHUP.
  explicit RunningListora(const std::string& cwd, const std::vector<std::string>& args = {},
                          const std::vector<int>& ignored_signals = {});
  ~RunningListora();
  RunningListora(const RunningListora&) = delete;
  RunningListora& operator=(const RunningListora&) = delete;

  // Holds the program still (SIGSTOP); false, with the program reaped, once it has ended.
  bool Pause();
  // Lets a paused program go on, after sending it `signal` when it is not 0.
  void Resume(int signal = 0);
  // Waits for the end of the program.
  RunResult Wait();
  // Whether the program has ended, without waiting.
  bool HasEnded();
  // What the program has written to standard error so far.
  std::string ErrorSoFar() const;
  // What each of the program's open descriptors stands for, as /proc shows it: a path, with
  // " (deleted)" after it for a file that has no name (an unnamed file shows as its folder,
  // "/" and "#" and a number).
  std::vector<std::string> OpenFiles() const;

 private:
  TempFolder capture_;
  int pid_;
  int status_ = 0;
  bool ended_ = false;
};

// Lines joined with CR LF, each line ended by it: the form of every text file the program
// writes.
std::string CrLf(const std::vector<std::string>& lines);

// Lines joined with LF, each ended by it: the plain screen the program prints when its output
// is not a terminal.
std::string Lf(const std::vector<std::string>& lines);

// `count` blanks.
std::string Blanks(size_t count);

// Little-endian 16-bit number as two bytes.
std::string U16(unsigned value);

}  // namespace listora_test

#endif  // LISTORA_TESTS_END_TO_END_H_

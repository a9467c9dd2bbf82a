/*
 * Starts the listora binary as a child process and turns its raw wait status and captured output
 * into a RunResult, with temporary folders holding both the board and the capture. Both ways of
 * running it share one fork-and-exec function: RunListora waits at once, while RunningListora
 * keeps the process id so that a test can pause, signal or inspect the program first. Once the
 * child has been reaped, `ended_` keeps later calls from waiting on its id again. The text
 * builders at the end make expected bytes.
 */
#include "end_to_end.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace listora_test {
namespace fs = std::filesystem;

TempFolder::TempFolder() {
  // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string and holds
  // the real path afterwards.
  std::string pattern = (fs::temp_directory_path() / "listora-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // The error_code overloads keep a failed cleanup from throwing out of the destructor. Owner
  // rights are put back first, since a folder without them could not be emptied.
  std::error_code ignored;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

void TempFolder::Put(std::string_view relative, std::string_view bytes) const {
  const fs::path file = fs::path(path_) / relative;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void TempFolder::MakeFolder(std::string_view relative) const {
  fs::create_directories(fs::path(path_) / relative);
}

std::optional<std::string> TempFolder::Get(std::string_view relative) const {
  const fs::path file = fs::path(path_) / relative;
  // An absent file gives nullopt, while an empty one gives an empty string, so tests can tell the
  // two apart.
  if (!fs::is_regular_file(file)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempFolder::Exists(std::string_view relative) const {
  return fs::exists(fs::path(path_) / relative);
}

std::vector<std::string> TempFolder::Files() const {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(path_)) {
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), path_).string());
  }
  // Directory iteration has no fixed order; sorting lets a test compare against a literal list.
  std::sort(files.begin(), files.end());
  return files;
}

std::map<std::string, std::string> TempFolder::EveryEntry() const {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(path_)) {
    const std::string relative = fs::relative(entry.path(), path_).string();
    // Links are tested first because is_directory and is_regular_file follow them and would report
    // the target instead.
    if (entry.is_symlink()) {
      entries[relative] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      entries[relative] = "<folder>";
    } else if (entry.is_regular_file()) {
      entries[relative] = *Get(relative);
    } else {
      entries[relative] = "<other>";
    }
  }
  return entries;
}

namespace {

std::string Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Starts the binary in `cwd` with its output going as asked, standard error to `err_file` and
// `ignored_signals` ignored.
int StartListora(const std::string& cwd, const std::vector<std::string>& args, Output output,
                 const std::string& out_file, const std::string& err_file,
                 const std::vector<int>& ignored_signals = {}) {
  // A pipe without reader: its reading end is closed before the program could ever see it.
  int pipe_ends[2] = {-1, -1};
  if (output == Output::kPipeWithoutReader) {
    if (pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
    // Closed before the fork, so the child inherits no reading end and its writes fail with a
    // broken pipe.
    close(pipe_ends[0]);
  }
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int out = pipe_ends[1];
    if (output == Output::kCaptured)
      out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (output == Output::kFullDevice) out = open("/dev/full", O_WRONLY);
    // Files are opened before chdir, so relative capture names would still resolve in the parent's
    // folder. With kClosed `out` rightly stays -1.
    if (in < 0 || err < 0 || (output != Output::kClosed && out < 0) || chdir(cwd.c_str()) != 0) {
      // _exit skips the exit handlers and stream buffers copied from the test process.
      _exit(127);
    }
    dup2(in, 0);
    dup2(err, 2);
    if (output == Output::kClosed) {
      close(1);
    } else {
      dup2(out, 1);
    }
    // An ignored signal stays ignored across exec, as it does for a program nohup starts.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    for (const int signal_number : ignored_signals) sigaction(signal_number, &ignore, nullptr);
    std::vector<char*> argv;
    std::string binary = LISTORA_BINARY;
    argv.push_back(binary.data());
    // execv wants writable char pointers, so the arguments are copied, and the copies are complete
    // before their addresses are taken.
    std::vector<std::string> copies(args);
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    // Reached only when execv fails; the test then sees exit status 127.
    _exit(127);
  }
  if (pipe_ends[1] >= 0) close(pipe_ends[1]);
  return child;
}

RunResult ResultOf(int status, const std::string& out_file, const std::string& err_file) {
  RunResult result;
  // A program killed by SIGKILL gives killed_by 9 and exit_status 128 + 9 = 137.
  result.killed_by = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + result.killed_by;
  result.out = Slurp(out_file);
  result.err = Slurp(err_file);
  return result;
}

}  // namespace

RunResult RunListora(const std::string& cwd, const std::vector<std::string>& args, Output output) {
  // A folder apart from `cwd` keeps the capture files out of the listings a test makes of its
  // board.
  TempFolder capture;
  const std::string out_file = capture.path() + "/out";
  const std::string err_file = capture.path() + "/err";
  const int child = StartListora(cwd, args, output, out_file, err_file);
  int status = 0;
  waitpid(child, &status, 0);
  return ResultOf(status, out_file, err_file);
}

RunningListora::RunningListora(const std::string& cwd, const std::vector<std::string>& args,
                               const std::vector<int>& ignored_signals)
    : pid_(StartListora(cwd, args, Output::kCaptured, capture_.path() + "/out",
                        capture_.path() + "/err", ignored_signals)) {}

RunningListora::~RunningListora() {
  if (ended_) return;
  // SIGKILL also ends a paused program, and the wait reaps it before `capture_` is removed.
  kill(pid_, SIGKILL);
  waitpid(pid_, &status_, 0);
}

bool RunningListora::Pause() {
  if (ended_) return false;
  kill(pid_, SIGSTOP);
  // WUNTRACED makes waitpid return for a stop as well as for an end. If the program ended first,
  // `status_` already holds its final status for Wait.
  waitpid(pid_, &status_, WUNTRACED);
  ended_ = !WIFSTOPPED(status_);
  return !ended_;
}

void RunningListora::Resume(int signal) {
  // Sent while the program is stopped, a signal other than SIGKILL stays pending until SIGCONT
  // lets it be delivered.
  if (signal != 0) kill(pid_, signal);
  kill(pid_, SIGCONT);
}

RunResult RunningListora::Wait() {
  // A stop does not end this wait, so a paused program must be resumed first.
  if (!ended_) waitpid(pid_, &status_, 0);
  ended_ = true;
  return ResultOf(status_, capture_.path() + "/out", capture_.path() + "/err");
}

bool RunningListora::HasEnded() {
  // WNOHANG returns 0 while the program runs or is paused, so only its own id counts as an end.
  if (!ended_ && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
  return ended_;
}

std::string RunningListora::ErrorSoFar() const { return Slurp(capture_.path() + "/err"); }

std::vector<std::string> RunningListora::OpenFiles() const {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", error)) {
    const fs::path target = fs::read_symlink(entry.path(), error);
    // A descriptor can be closed between the listing and the reading of its link; such an entry is
    // left out.
    if (!error) files.push_back(target.string());
  }
  return files;
}

std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string Lf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::string Blanks(size_t count) { return std::string(count, ' '); }

std::string U16(unsigned value) {
  // 0x1234 becomes the bytes 0x34, 0x12; bits above the sixteenth are dropped.
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

}  // namespace listora_test

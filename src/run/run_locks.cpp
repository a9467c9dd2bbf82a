#include "run/run_locks.h"

#include "base/failure_point.h"
#include "text/printable_text.h"

namespace listora {
namespace {

// A host that gives no lock (some network file systems) should not keep the run from working
// there at all: it goes on unlocked, and the operator learns what that risks. The reason
// names the host folder; `html_dir` is nothing for the current folder.
void WarnUnlocked(FileSystem& fs, Diagnostics& diagnostics,
                  std::optional<std::string_view> html_dir, const FolderLock& lock) {
  if (lock.outcome != FolderLock::Outcome::kUnavailable) return;
  std::string warning;
  if (html_dir) {
    warning = "HtmlDir " + PrintableDosText(*html_dir);
    if (const std::optional<std::string> host_path = fs.HostPathOf(*html_dir)) {
      warning += " (" + PrintableHostText(*host_path) + ")";
    }
    warning += ": ";
  }
  warning += PrintableHostText(lock.reason) +
             "; the host gives no lock here, so the run goes on without one: start no other run "
             "over this folder until it has ended";
  diagnostics.Warn(warning);
}

}  // namespace

std::string LockWaitLine(std::optional<std::string_view> html_dir, std::string_view host_path) {
  // The folder as every line on standard error shows it: no byte of a setting or a host
  // folder's name reaches the terminal as a control byte.
  const std::string folder = html_dir ? "HtmlDir " + PrintableDosText(*html_dir) + " (" +
                                            PrintableHostText(host_path) + ")"
                                      : "the current folder " + PrintableHostText(host_path);
  return "listora: waiting for the run that holds " + folder + " to end\n";
}

void LockRunFolder(FileSystem& fs, Diagnostics& diagnostics) {
  const FolderLock lock =
      fs.LockCurrentFolder(FailurePoint::kLockCurrentFolder, [&](const std::string& host_path) {
        diagnostics.AtOnce(LockWaitLine(std::nullopt, host_path));
      });
  WarnUnlocked(fs, diagnostics, std::nullopt, lock);
}

void LockHtmlDir(FileSystem& fs, std::string_view html_dir, Diagnostics& diagnostics,
                 Console& console) {
  bool waited = false;
  const FolderLock lock =
      fs.LockFolder(html_dir, FailurePoint::kLockHtmlDir, [&](const std::string& host_path) {
        diagnostics.AtOnce(LockWaitLine(html_dir, host_path));
        waited = true;
      });
  if (waited) {
    console.ForgetShown();
    console.Show();
  }
  WarnUnlocked(fs, diagnostics, html_dir, lock);
}

}  // namespace listora

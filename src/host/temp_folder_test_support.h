#ifndef LISTORA_HOST_TEMP_FOLDER_TEST_SUPPORT_H_
#define LISTORA_HOST_TEMP_FOLDER_TEST_SUPPORT_H_

// Real folders for the unit tests that go through the host's file system.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace listora_test {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "listora-unit-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string HostPath(std::string_view relative) const {
    return path_ + "/" + std::string(relative);
  }

  // Writes `bytes` to the file at `relative`, making its folders as needed.
  void Put(std::string_view relative, std::string_view bytes) const {
    const std::filesystem::path file = HostPath(relative);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void MakeFolder(std::string_view relative) const {
    std::filesystem::create_directories(HostPath(relative));
  }
  // The bytes of the file at `relative`, or nothing when there is no such regular file.
  std::optional<std::string> Get(std::string_view relative) const {
    const std::string file = HostPath(relative);
    if (!std::filesystem::is_regular_file(file)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(std::string_view relative) const {
    return std::filesystem::exists(HostPath(relative));
  }

 private:
  std::string path_;
};

// Makes `folder` the process's current folder for the object's lifetime: the program names its
// own files ("listora.cfg", the work files) without a folder.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

// Lines each ended by CR LF: the form of every text file the program writes.
inline std::string CrLf(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (const std::string_view line : lines) {
    text.append(line);
    text.append("\r\n");
  }
  return text;
}

}  // namespace listora_test

#endif  // LISTORA_HOST_TEMP_FOLDER_TEST_SUPPORT_H_

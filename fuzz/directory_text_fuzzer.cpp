// Feeds arbitrary bytes through the directory text reader and the entry formatter, in every
// link mode, with a small index, the way a page is made from a hostile directory text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "html/directory_text.h"
#include "html/entry_formatter.h"
#include "text/byte_stream.h"

namespace {

class FixedLocator : public listora::FileLocator {
 public:
  std::string_view LookupFileLocation(std::string_view name_field) override {
    return name_field.empty() ? "" : "C:\\FILES\\";
  }
};

class DiscardedSideFile : public listora::SideFile {
 public:
  void Overwrite(std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  listora::Settings settings;
  settings.LinkMode = static_cast<listora::LinkKind>(data[0] % 3);
  settings.MembersAll = (data[0] & 4) != 0;
  settings.FtpHost = "ftp.example.org";
  settings.UrlBase = " http://files/ ";
  FixedLocator locator;
  DiscardedSideFile side_file;
  listora::EntryFormatter formatter(settings, locator, side_file);
  listora::MemorySource source(bytes);
  listora::DirectoryText text(source);
  text.SkipHeaderLines(static_cast<float>(data[0] >> 4));
  listora::MemorySink sink;
  listora::TextLineWriter page(sink);
  listora::FormatNextLine(text, page, formatter, (data[0] & 8) != 0);
  while (!text.AtEndOfText()) listora::FormatNextLine(text, page, formatter, (data[0] & 8) != 0);
  return 0;
}

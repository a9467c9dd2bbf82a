// Writes the search page's data from arbitrary listing lines, each linked under one of a few
// link paths or none, as the pages are written. The rules checked: the data is plain ASCII
// lines of JavaScript calls, each string literal closed where it should be; the page has one
// call, with files or without, its files come as six fields each, and there are as many as the
// closing call counts; a listing date read is a real calendar day. Each line is held in a
// buffer of its own size, so that a byte read past it is caught.
//
// Input: fields, each a line of the text; a line's first byte picks its link path (& 3: none
// or one of three).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "html/entry_cut.h"
#include "html/find_data.h"
#include "html/listing_date.h"
#include "html/listing_line.h"
#include "text/byte_stream.h"

namespace {

using listora::fuzz::Require;

// The text of the string literal that starts at `at` (just past its quote), as written; its
// end is the quote that no backslash escapes.
std::string_view Literal(std::string_view line, size_t& at) {
  const size_t start = at;
  while (at < line.size() && line[at] != '"') at += line[at] == '\\' ? 2 : 1;
  Require(at < line.size(), "every string literal is closed");
  return line.substr(start, at++ - start);
}

// The number of "|" that end fields in a literal (those of the text itself are escaped).
size_t Fields(std::string_view literal) {
  size_t count = 0;
  for (size_t i = 0; i < literal.size(); i += literal[i] == '\\' ? 2 : 1)
    count += literal[i] == '|';
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  listora::fuzz::FuzzInput input(data, size);
  std::vector<std::string> lines;
  std::vector<std::string> locations;
  const std::string paths[] = {"", "C/FILES/", "D/R&D/<NEW> A/", "E/|\"\\/"};
  while (!input.AtEnd() && lines.size() < 200) {
    const std::string_view field = input.Field();
    lines.emplace_back(field.substr(0, 79));
    locations.push_back(paths[field.empty() ? 0 : static_cast<uint8_t>(field[0]) & 3]);
  }

  listora::MemorySink sink;
  {
    listora::TextLineWriter out(sink);
    listora::FindData find(out, "ftp://host/");
    find.BeginDirectory(7, "UTILITIES", "MAIN \"BOARD\"");
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::vector<char> held(lines[i].begin(), lines[i].end());
      const std::string_view text(held.data(), held.size());
      const std::optional<listora::EntryCut> entry = listora::CutEntry(text);
      find.Line(listora::ReadListingLine(text, entry),
                entry ? std::string_view(locations[i]) : std::string_view());
      if (const auto date = listora::ReadListingDate(lines[i])) {
        Require(date->month >= 1 && date->month <= 12 && date->day >= 1 && date->day <= 31,
                "a listing date is a calendar day");
      }
    }
    find.EndDirectory();
    find.Finish();
    out.Flush();
  }

  const std::string& bytes = sink.bytes();
  size_t files = 0;
  size_t pages = 0;
  size_t counted = 0;
  for (size_t start = 0; start < bytes.size();) {
    const size_t end = bytes.find("\r\n", start);
    Require(end != std::string::npos, "every line of the data ends with CR LF");
    const std::string_view line(bytes.data() + start, end - start);
    for (const char c : line) Require(c >= 32 && c < 127, "the data is printable ASCII");
    Require(line.starts_with("dovfind.") && line.ends_with(");"), "every line is one call");
    if (line.starts_with("dovfind.d(7,\"")) {
      size_t at = 13;
      Literal(line, at);
      Require(line.substr(at, 2) == ",\"", "the conference name follows");
      at += 2;
      Literal(line, at);
      Require(line.substr(at, 2) == ",\"", "the records follow");
      at += 2;
      const std::string_view records = Literal(line, at);
      Require(line.substr(at) == ");", "the records close the call");
      const size_t fields = Fields(records);
      Require(fields % 6 == 0, "six fields for each file");
      files += fields / 6;
      ++pages;
    } else if (line.starts_with("dovfind.done(")) {
      counted = std::stoul(std::string(line.substr(13)));
    }
    start = end + 2;
  }
  Require(files == counted, "the closing call counts the files");
  Require(pages == 1, "the page has its one call, with files or without");
  return 0;
}

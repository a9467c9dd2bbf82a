// Writes the header of a directory page for arbitrary board names and descriptions, and the
// "contents.$$$" line of the page. The header must be its twelve CR LF lines (thirteen with
// the members-only mark) with no markup but its own, the board name and the description
// centred as the layout says, counting bytes.
//
// Input: byte 0 bit 0 marks the page for members only; bytes 1 and 2 are the page number, low
// byte first; then the board name (as PCBOARD.DAT's line 94 can hold it) and the conference
// name as fields; the rest is the description, as the directory list gives it (upper-cased,
// trimmed, at most 39 bytes).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "fuzz_input.h"
#include "html/page_header.h"
#include "page_markup.h"
#include "text/byte_stream.h"
#include "text/numbers.h"
#include "text/text_lines.h"
#include "text/text_rules.h"
#include "text_line_model.h"

namespace {

using listora::fuzz::Glyphs;
using listora::fuzz::Require;

std::string Blanks(int64_t count) { return std::string(static_cast<size_t>(count), ' '); }

// "=", the name between A blanks on each side, then blanks up to column 78 (at least one), "=".
std::string ShownNameLine(std::string_view name) {
  const int64_t length = static_cast<int64_t>(name.size());
  const int64_t half = listora::RoundHalfEven((76.0 - static_cast<double>(length)) / 2.0);
  const int64_t last = std::max<int64_t>(1, 77 - (1 + 2 * half + length));
  return "=" + Blanks(half) + Glyphs(name) + Blanks(half) + Blanks(last) + "=";
}

// The description centred in a band of 78 characters.
std::string ShownDescriptionLine(std::string_view description) {
  const int64_t length = static_cast<int64_t>(description.size());
  const int64_t before = listora::RoundHalfEven((40.0 - static_cast<double>(length)) / 2.0);
  return "================---" + Blanks(before) + Glyphs(description) +
         Blanks(40 - before - length) + "---================";
}

void CheckContentsLine(std::string_view description, int64_t page_number,
                       std::string_view conference_name) {
  const std::string line = listora::ContentsLine(description, page_number, conference_name);
  // A work file holds an LF (the one byte of these texts that ends no line) as a blank.
  const auto blanked = [](std::string_view text) {
    std::string copy(text);
    std::replace(copy.begin(), copy.end(), '\n', ' ');
    return copy;
  };
  std::string expected = blanked(description);
  expected.resize(69, ' ');
  expected += std::to_string(page_number);
  expected.resize(79, ' ');
  Require(line == expected + blanked(conference_name),
          "a contents line holds the description in 1 to 69, the number from 70, the name from 80");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  listora::fuzz::FuzzInput input(data, size);
  const bool members_only = (input.Byte() & 1) != 0;
  const int64_t low = input.Byte();
  const int64_t page_number = 1 + low + 256 * input.Byte();
  const std::string bbs_name = listora::fuzz::AsTextLine(input.Field());
  const std::string conference_name =
      listora::UpperCase(listora::TrimBlanks(listora::fuzz::AsTextLine(input.Field())));
  const std::string description = listora::UpperCase(
      listora::TrimBlanks(listora::fuzz::AsTextLine(input.Rest()).substr(0, 39)));

  CheckContentsLine(description, page_number, conference_name);

  listora::MemorySink sink;
  try {
    listora::TextLineWriter page(sink);
    listora::WritePageHeader(page, bbs_name, "C:\\PCB\\pcboard.dat", description, members_only);
    page.Flush();
    Require(bbs_name.size() < 78, "a board name of 78 bytes or more leaves no room");
  } catch (const listora::Failure& failure) {
    Require(bbs_name.size() >= 78 && failure.error_number() == listora::kInvalidArgument,
            "only a board name of 78 bytes or more fails, with error 5");
    return 0;
  }

  std::vector<std::string_view> lines;
  Require(listora::fuzz::SplitPageLines(sink.bytes(), lines) &&
              lines.size() == (members_only ? 13u : 12u),
          "the header is twelve CR LF lines, thirteen with the members-only mark");
  std::vector<std::string> shown;
  for (const std::string_view line : lines) {
    const listora::fuzz::PageLine page_line = listora::fuzz::ReadPageLine(
        line,
        {"<html>", "<head>", "<title>", "</title>", "</head>", "<body bgcolor=\"#FFFF00\">",
         "<pre>", "<strong>", "<font color=\"#FF0000\">", "<font color=\"#FF00FF\">",
         "<font color=\"#0000FF\">", "<font color=\"#000080\">", "</font>", "<center>",
         "</center>"},
        false);
    Require(page_line.own_markup_only, "no byte of a name or description is written as markup");
    shown.push_back(page_line.shown);
  }
  Require(shown[6] == ShownNameLine(bbs_name), "the board name is centred between two =");
  Require(shown[8] == ShownDescriptionLine(description),
          "the description is centred in a band of 78 characters");
  return 0;
}

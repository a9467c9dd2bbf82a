// Drives the console with arbitrary operations and texts, on a terminal and as plain text,
// and reads everything it prints: well-formed UTF-8 with no control character but LF and the
// ESC of its own cursor, erase, mode and colour sequences; on a terminal, drawn after every
// operation, nothing placed or written outside the 80 x 25 screen; plain text of at most 25
// rows of 80 characters.
//
// Input: byte 0 bit 0 says the output is a terminal; then operations until the input ends (at
// most 48), each a byte whose value modulo 6 picks one: clear; set colour (a foreground and a
// background byte); move to (a row and a column byte, each as a signed number); write (a text
// field); write line (a text field); write number line (four bytes of a single-precision
// value, low byte first; one that is not finite stands for 0, as no count of a run is).
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "run/ansi_terminal_for_test.h"
#include "run/console.h"
#include "text/byte_stream.h"

namespace {

using listora::fuzz::Require;

constexpr int kMostOperations = 48;

// The next character of UTF-8 text, or -1 when the bytes there are not well-formed.
int32_t NextCodePoint(std::string_view text, size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  int length = 0;
  int32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 3;
    code = lead & 0x07;
  } else {
    return -1;
  }
  for (int i = 0; i < length; ++i) {
    if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return -1;
    code = code * 64 + (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  static constexpr int32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return -1;
  }
  return code;
}

// The length of the console's own control sequence at `at` (ESC "[", an optional "?", digits
// and ";", then one of H G m J K h l), or 0 when none starts there.
size_t SequenceLength(std::string_view text, size_t at) {
  if (at + 1 >= text.size() || text[at + 1] != '[') return 0;
  size_t end = at + 2;
  if (end < text.size() && text[end] == '?') ++end;
  while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == ';')) ++end;
  if (end >= text.size()) return 0;
  return std::string_view("HGmJKhl").find(text[end]) != std::string_view::npos ? end + 1 - at : 0;
}

// Reads each piece of output as the console hands it over.
class CheckedOutput : public listora::ByteSink {
 public:
  explicit CheckedOutput(bool terminal) : terminal_(terminal) {}

  void WriteBytes(std::string_view bytes) override {
    if (terminal_) drawn_.Take(bytes);
    size_t at = 0;
    while (at < bytes.size()) {
      if (bytes[at] == '\x1b') {
        const size_t length = terminal_ ? SequenceLength(bytes, at) : 0;
        Require(length > 0, "an ESC only begins the console's own sequences, on a terminal");
        at += length;
        continue;
      }
      const int32_t code = NextCodePoint(bytes, at);
      Require(code >= 0, "the output is well-formed UTF-8");
      Require(code == '\n' || (code >= 32 && code != 127 && (code < 0x80 || code >= 0xA0)),
              "no control character reaches the output but LF");
    }
    if (!terminal_) CheckPlainText(bytes);
  }

  // What a terminal of 80 x 25 shows of the drawings so far.
  const listora::test_terminal::AnsiTerminal& drawn() const { return drawn_; }

 private:
  // The last screen as plain text: rows ended by LF, at most 25 of at most 80 characters,
  // without trailing blanks.
  static void CheckPlainText(std::string_view text) {
    int rows = 0;
    size_t at = 0;
    while (at < text.size()) {
      const size_t end = text.find('\n', at);
      Require(end != std::string_view::npos, "every plain row ends with LF");
      const std::string_view row = text.substr(at, end - at);
      Require(row.empty() || row.back() != ' ', "a plain row has no trailing blanks");
      int characters = 0;
      for (size_t i = 0; i < row.size();) {
        NextCodePoint(row, i);
        ++characters;
      }
      Require(characters <= 80, "a plain row holds at most 80 characters");
      ++rows;
      at = end + 1;
    }
    Require(rows <= 25, "the plain screen holds at most 25 rows");
  }

  bool terminal_;
  listora::test_terminal::AnsiTerminal drawn_;
};

listora::Number NumberOf(listora::fuzz::FuzzInput& input) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(input.Byte()) << (8 * i);
  const auto value = std::bit_cast<float>(bits);
  return std::isfinite(value) ? value : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  listora::fuzz::FuzzInput input(data, size);
  const bool terminal = (input.Byte() & 1) != 0;
  CheckedOutput output(terminal);
  listora::Console console(output, terminal);
  for (int operation = 0; operation < kMostOperations && !input.AtEnd(); ++operation) {
    switch (input.Byte() % 6) {
      case 0:
        console.Clear();
        break;
      case 1: {
        const int foreground = input.Byte();
        console.SetColour(foreground, input.Byte());
        break;
      }
      case 2: {
        const int row = static_cast<int8_t>(input.Byte());
        console.MoveTo(row, static_cast<int8_t>(input.Byte()));
        break;
      }
      case 3:
        console.Write(input.Field());
        break;
      case 4:
        console.WriteLine(input.Field());
        break;
      default:
        console.WriteNumberLine(NumberOf(input));
    }
    // Each operation's drawing keeps within the screen: no cursor placed outside it, no
    // character past its last column (the terminal records both as faults).
    if (terminal) {
      console.Show();
      Require(output.drawn().faults().empty(), "a drawing keeps within the 80 x 25 screen");
    }
  }
  console.Finish();
  return 0;
}

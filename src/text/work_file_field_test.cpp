#include "text/work_file_field.h"

#include <gtest/gtest.h>

#include <string>

#include "text/byte_stream.h"
#include "text/text_lines.h"

namespace listora {
namespace {

using namespace std::string_literals;

TEST(WorkFileFieldTest, WritesEachByteThatWouldBreakTheLineAsABlank) {
  const struct {
    std::string field;
    std::string written;
  } cases[] = {
      {"", ""},
      {"MAIN BOARD", "MAIN BOARD"},
      {"First\r/etc/passwd", "First /etc/passwd"},
      {"A\nB\r\nC", "A B  C"},
      {"\0\0\0MAIN"s, "   MAIN"},
      {"END\x1a", "END "},
      // Every other control byte, and the bytes of 128 and more, are the board's own text.
      {"\t\x01\x1b\x7f\x81\xff", "\t\x01\x1b\x7f\x81\xff"},
  };
  for (const auto& c : cases) {
    std::string line = "head ";
    AppendWorkFileField(line, c.field);
    EXPECT_EQ(line, "head " + c.written);
  }
}

// Padded with NULs or blanks, or ended by a Ctrl-Z, a path is the same text; inner and leading
// bytes keep their places as blanks.
TEST(WorkFileFieldTest, TheTextOfAFieldIsAsAReaderOfTheWorkFileSeesIt) {
  const struct {
    std::string field;
    std::string text;
  } cases[] = {
      {"C:\\PCB\\A.TXT", "C:\\PCB\\A.TXT"},
      {"C:\\PCB\\A.TXT\0\0\0"s, "C:\\PCB\\A.TXT"},
      {"C:\\PCB\\A.TXT\x1a", "C:\\PCB\\A.TXT"},
      {"C:\\PCB\\A.TXT \r\n \0"s, "C:\\PCB\\A.TXT"},
      {"C:\\PCB\0\\A.TXT"s, "C:\\PCB \\A.TXT"},
      {"\0C:\\A"s, " C:\\A"},
      {"\0\r\n\x1a"s, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WorkFileFieldText(c.field), c.text) << c.text;
}

// Whatever the bytes of its fields, a line comes back whole, each field where it was written.
TEST(WorkFileFieldTest, ALineReadsBackWithItsColumns) {
  std::string all_bytes;
  for (int c = 0; c < 256; ++c) all_bytes.push_back(static_cast<char>(c));
  std::string line;
  AppendWorkFileField(line, all_bytes);
  line += "|";
  AppendWorkFileField(line, "\x1a\r\n\0"s);
  line += "|end";
  const std::string file = line + "\r\nnext\r\n";
  MemorySource source(file);
  TextLineReader reader(source);
  EXPECT_EQ(reader.ReadLine(), line);
  EXPECT_EQ(reader.ReadLine(), "next");
  EXPECT_FALSE(reader.HasLine());
  EXPECT_EQ(line.size(), 256u + 1 + 4 + 4);
}

}  // namespace
}  // namespace listora

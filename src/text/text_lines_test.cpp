#include "text/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/byte_stream.h"

namespace listora {
namespace {

using namespace std::string_literals;

const std::string kCtrlZ = "\x1a";

// Hands out one byte per read, so that every line end falls on a refill of the buffer.
class TrickleSource : public ByteSource {
 public:
  explicit TrickleSource(std::string bytes) : bytes_(std::move(bytes)) {}
  size_t ReadSome(std::span<char> out) override {
    if (next_ == bytes_.size() || out.empty()) return 0;
    out[0] = bytes_[next_++];
    return 1;
  }

 private:
  std::string bytes_;
  size_t next_ = 0;
};

std::vector<std::string> AllLines(ByteSource& source) {
  TextLineReader reader(source);
  std::vector<std::string> lines;
  while (reader.HasLine()) lines.push_back(reader.ReadLine());
  return lines;
}

struct LinesCase {
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(TextLineReaderTest, FollowsTheLineRule) {
  const LinesCase cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"last", {"last"}},
      {"\r\n", {""}},
      {"\r\n\r\n", {"", ""}},
      // A line feed that does not follow a carriage return is part of the line.
      {"a\nb\n", {"a\nb\n"}},
      {"a\n\r\nb", {"a\n", "b"}},
      {"\na", {"\na"}},
      // A carriage return takes at most one line feed with it.
      {"a\r\n\nb", {"a", "\nb"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\0b\0\r\n"s, {"ab"}},
      {"\0\r\n"s, {""}},
      // NULs are not there at all: they neither make a line nor part a line end.
      {"a\r\n\0"s, {"a"}},
      {"a\r\n\0\0" + kCtrlZ, {"a"}},
      {"a\r\0\nb"s, {"a", "b"}},
      // NULs right after an empty line, which needs no look for them of its own.
      {"\r\n\0\0abc\r\nd\0e\r\n"s, {"", "abc", "de"}},
      // Ctrl-Z ends the file, in the middle of a line too.
      {"a\r\n" + kCtrlZ + "b\r\n", {"a"}},
      {"a" + kCtrlZ + "b", {"a"}},
      {kCtrlZ + "abc", {}},
      {"a\r" + kCtrlZ, {"a"}},
      {"\t x \r\n", {"\t x "}},
  };
  for (const LinesCase& c : cases) {
    MemorySource whole(c.bytes);
    EXPECT_EQ(AllLines(whole), c.lines) << '"' << c.bytes << '"';
    TrickleSource trickle(c.bytes);
    EXPECT_EQ(AllLines(trickle), c.lines) << "byte by byte: \"" << c.bytes << '"';
  }
}

TEST(TextLineReaderTest, NoLineIsLeftAfterACtrlZ) {
  MemorySource source(
      "only\r\n\x1a"
      "more\r\n");
  TextLineReader reader(source);
  EXPECT_EQ(reader.ReadLine(), "only");
  EXPECT_FALSE(reader.HasLine());
  EXPECT_EQ(reader.NextLine(), "");
  EXPECT_FALSE(reader.HasLine());
}

TEST(TextLineReaderTest, LinesLongerThanTheBufferStayWhole) {
  const std::string long_line(200000, 'x');
  const std::string bytes = long_line + "\r\nshort";
  MemorySource source(bytes);
  EXPECT_EQ(AllLines(source), (std::vector<std::string>{long_line, "short"}));
}

TEST(TextLineWriterTest, EndsLinesWithCrLfAndReachesColumnsWithBlanks) {
  MemorySink sink;
  {
    TextLineWriter writer(sink);
    writer.Write("ab");
    writer.PadToColumn(5);
    writer.Write("c");
    writer.PadToColumn(3);  // passed already: nothing
    writer.WriteLine("d");
    writer.PadToColumn(4);
    writer.WriteLine();
    writer.WriteLine("");
    writer.Write("tail");
  }
  EXPECT_EQ(sink.bytes(), "ab  cd\r\n   \r\n\r\ntail");
}

TEST(TextLineWriterTest, NeverBreaksALongLine) {
  const std::string long_line(150000, 'y');
  MemorySink sink;
  {
    TextLineWriter writer(sink);
    writer.Write(long_line);
    writer.PadToColumn(150003);
    writer.WriteLine("z");
  }
  EXPECT_EQ(sink.bytes(), long_line + "  z\r\n");
}

TEST(TextLineWriterTest, FlushHandsEverythingWrittenSoFarToTheSink) {
  MemorySink sink;
  TextLineWriter writer(sink);
  writer.WriteLine("one");
  writer.Flush();
  EXPECT_EQ(sink.bytes(), "one\r\n");
  writer.Write("two");
  writer.Flush();
  EXPECT_EQ(sink.bytes(), "one\r\ntwo");
}

}  // namespace
}  // namespace listora

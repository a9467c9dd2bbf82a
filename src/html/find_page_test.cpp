#include "html/find_page.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "text/byte_stream.h"

namespace listora {
namespace {

std::string SourceFile(const std::string& name) {
  std::ifstream file(std::string(LISTORA_SOURCE_DIR) + "/src/html/find_page/" + name,
                     std::ios::binary);
  EXPECT_TRUE(file) << name;
  return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string Page(std::string_view bbs_name, bool feed_link) {
  MemorySink sink;
  {
    TextLineWriter page(sink);
    WriteFindPage(page, bbs_name, feed_link);
  }
  return sink.bytes();
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The page is its files in the tree as they stand, the build having embedded them: the style
// sheet and the scripts in place of their lines, the board's name (escaped, without blanks
// at its ends) in place of its mark, and the feed named only where there is one. Lines end
// with CR LF like every page's.
TEST(FindPageTest, IsTheFilesOfTheTreeWithTheBoardsName) {
  std::string page = SourceFile("find_page.html");
  page = ReplaceAll(page, "@STYLE@\n", SourceFile("find_page.css"));
  page = ReplaceAll(page, "@SCRIPT@\n", SourceFile("matching.js") + SourceFile("find_page.js"));
  page = ReplaceAll(page, "@BOARD@", "A&amp;B &#197;");
  const std::string feed_line =
      "<link rel=\"alternate\" type=\"application/atom+xml\" title=\"A&amp;B &#197; new files\" "
      "href=\"dovnew.xml\">\n";
  EXPECT_EQ(Page("  A&B \x8F ", true),
            ReplaceAll(ReplaceAll(page, "@FEED@\n", feed_line), "\n", "\r\n"));
  EXPECT_EQ(Page("  A&B \x8F ", false), ReplaceAll(ReplaceAll(page, "@FEED@\n", ""), "\n", "\r\n"));
}

}  // namespace
}  // namespace listora

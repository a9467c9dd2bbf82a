/*
 * Checks the feed at two levels: AppendXmlText alone on chosen bytes, and the whole output of
 * WriteFeed for two files and for none. The Feed helper runs WriteFeed into memory, so these tests
 * compare bytes and touch no file system. WriteFeedFile is not called here.
 */
#include "html/feed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/byte_stream.h"

namespace listora {
namespace {

std::string Feed(std::string_view bbs_name, std::string_view web_base,
                 const std::vector<NewFile>& files) {
  MemorySink sink;
  {
    // The inner scope destroys the writer before the sink is read, so the result is what stands
    // there once the writer is gone.
    TextLineWriter out(sink);
    WriteFeed(out, bbs_name, web_base, files);
  }
  return sink.bytes();
}

// Text that already looks escaped is escaped again, so "&amp;" turns into "&amp;amp;" and shows as
// the board wrote it. The apostrophe stays, because attributes are written in double quotes.
TEST(FeedTest, BoardBytesAsXmlText) {
  // The bytes are held as std::string because one row contains a NUL. That row gives its length,
  // 4, or the literal would end before the NUL, whose glyph is a blank.
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"plain text", "plain text"},
      {"</summary><script>&amp;\"'", "&lt;/summary&gt;&lt;script&gt;&amp;amp;&quot;'"},
      {"\x8F\x86\x94 \xC4\xB3 \xE1", "\xC3\x85\xC3\xA5\xC3\xB6 \xE2\x94\x80\xE2\x94\x82 \xC3\x9F"},
      // Control bytes that XML forbids show as the screen shows them; tab, LF and CR stay.
      {std::string("\x01\x1B\x1F\x00", 4) + "\t\n\r\x7F",
       "\xE2\x98\xBA\xE2\x86\x90\xE2\x96\xBC \t\n\r\x7F"},
  };
  for (const auto& c : cases) {
    // The bracket shows that the text is appended and what the string held before is kept.
    std::string out = "[";
    AppendXmlText(c.bytes, out);
    EXPECT_EQ(out, "[" + c.text) << c.bytes;
  }
}

TEST(FeedTest, AnAtomFeedOfTheFilesInTheirOrder) {
  // This file has its own href, which must come out with only its & escaped for XML, while the
  // path in the id gets percent escapes.
  NewFile linked{{1995, 5, 31},
                 9281,
                 7,
                 12,
                 "TRACK4.ZIP",
                 "Four-track <music> & editor",
                 "ftp://h&x/C/MUSIC/TRACK4.ZIP",
                 "C:\\PCB\\MUSIC.TXT",
                 "MUSIC",
                 "ART & M\x81SIC"};
  // Without an href the link falls back to page 3, DERIR3.HTM. The blank in the path and the # in
  // the name test the id's percent escapes, and the empty description must still give a summary
  // element.
  NewFile unlinked{{1992, 5, 9},          8164,   2, 3, "#9DUNGEN.ZIP", "", "", "C:\\PCB\\A B.TXT",
                   "TEXT \"ADVENTURES\"", "GAMES"};
  // The whole text is compared, so the order of elements, the CR LF line ends and the trimmed
  // board name all count.
  EXPECT_EQ(Feed(" Harbour <BBS> ", "www.example.org/files", {linked, unlinked}),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
            "<feed xmlns=\"http://www.w3.org/2005/Atom\">\r\n"
            "<title>Harbour &lt;BBS&gt; new files</title>\r\n"
            "<id>http://www.example.org/files/dovnew.xml</id>\r\n"
            "<link rel=\"self\" type=\"application/atom+xml\" "
            "href=\"http://www.example.org/files/dovnew.xml\"/>\r\n"
            "<link rel=\"alternate\" type=\"text/html\" "
            "href=\"http://www.example.org/files/dovora.htm\"/>\r\n"
            "<updated>1995-05-31T00:00:00Z</updated>\r\n"
            "<author><name>Harbour &lt;BBS&gt;</name></author>\r\n"
            "<entry>\r\n"
            "<title>TRACK4.ZIP</title>\r\n"
            "<id>http://www.example.org/files/dovnew.xml#C%3A%5CPCB%5CMUSIC.TXT/TRACK4.ZIP</id>\r\n"
            "<link href=\"ftp://h&amp;x/C/MUSIC/TRACK4.ZIP\"/>\r\n"
            "<updated>1995-05-31T00:00:00Z</updated>\r\n"
            "<category term=\"ART &amp; M\xC3\xBCSIC / MUSIC\"/>\r\n"
            "<summary type=\"text\">Four-track &lt;music&gt; &amp; editor</summary>\r\n"
            "</entry>\r\n"
            "<entry>\r\n"
            "<title>#9DUNGEN.ZIP</title>\r\n"
            "<id>http://www.example.org/files/dovnew.xml#C%3A%5CPCB%5CA%20B.TXT/%239DUNGEN.ZIP"
            "</id>\r\n"
            "<link href=\"http://www.example.org/files/DERIR3.HTM\"/>\r\n"
            "<updated>1992-05-09T00:00:00Z</updated>\r\n"
            "<category term=\"GAMES / TEXT &quot;ADVENTURES&quot;\"/>\r\n"
            "<summary type=\"text\"></summary>\r\n"
            "</entry>\r\n"
            "</feed>\r\n");
}

// Atom needs a date for the feed: without files it is the first day the data counts, so that
// it too stays the same from run to run.
TEST(FeedTest, AFeedWithoutFiles) {
  const std::string feed = Feed("B", "w", {});
  EXPECT_NE(feed.find("<updated>1970-01-01T00:00:00Z</updated>\r\n"), std::string::npos);
  EXPECT_EQ(feed.find("<entry>"), std::string::npos);
  // Nothing may stand between the author and the closing tag when there are no entries.
  EXPECT_TRUE(feed.ends_with("</author>\r\n</feed>\r\n")) << feed;
}

}  // namespace
}  // namespace listora

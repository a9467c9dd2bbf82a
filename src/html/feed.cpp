/*
 * Turns a list of files into an Atom feed, line by line. WriteFeedFile opens the output and hands
 * its line writer to WriteFeed, which writes the feed's own elements and then one entry per file
 * in the order given. Board text passes through AppendXmlText, either straight into the line
 * buffer or by way of XmlText. The list must come newest first, since the feed takes its own date
 * from the front element.
 */
#include "html/feed.h"

#include <cstdio>

#include "config/work_files.h"
#include "host/file_streams.h"
#include "html/html_escape.h"
#include "text/cp437.h"
#include "text/text_rules.h"

namespace listora {
namespace {

std::string XmlText(std::string_view text) {
  std::string out;
  AppendXmlText(text, out);
  return out;
}

// A listing's day at midnight in UTC, as Atom writes a date.
std::string AtomDate(const ListingDate& date) {
  char text[32];
  std::snprintf(text, sizeof(text), "%04d-%02d-%02dT00:00:00Z", date.year, date.month, date.day);
  return text;
}

// A line of one element holding text: <name>text</name>.
void WriteElement(TextLineWriter& out, std::string_view name, std::string_view text,
                  std::string_view attributes = {}) {
  // Only the text is escaped here. The name and the attributes go in as they are, so attributes
  // must bring their own leading space.
  std::string& line = out.LineBuffer();
  line += '<';
  line += name;
  line += attributes;
  line += '>';
  AppendXmlText(text, line);
  line += "</";
  line += name;
  line += '>';
  out.EndLine();
}

void WriteEntry(TextLineWriter& out, const NewFile& file, const std::string& site,
                const std::string& feed) {
  out.WriteLine("<entry>");
  WriteElement(out, "title", file.name);
  // The directory text and the name, which stay while the file stays where it is: the page
  // number changes as directories come and go.
  std::string id = feed + "#";
  // Percent escapes go in first, XML escapes when the id line is written. A name such as
  // #9DUNGEN.ZIP becomes %239DUNGEN.ZIP, so its # cannot be taken for the one that starts the
  // fragment.
  AppendHrefAsRead(file.path, id);
  id += '/';
  AppendHrefAsRead(file.name, id);
  out.WriteLine("<id>" + XmlText(id) + "</id>");
  // A file without a link of its own leads to its page: page 3 gives site + "/DERIR3.HTM".
  const std::string link =
      !file.href.empty() ? file.href : site + "/DERIR" + std::to_string(file.page_number) + ".HTM";
  out.WriteLine("<link href=\"" + XmlText(link) + "\"/>");
  out.WriteLine("<updated>" + AtomDate(file.date) + "</updated>");
  out.WriteLine("<category term=\"" + XmlText(file.conference + " / " + file.directory) + "\"/>");
  WriteElement(out, "summary", file.description, " type=\"text\"");
  out.WriteLine("</entry>");
}

}  // namespace

void AppendXmlText(std::string_view text, std::string& out) {
  for (const char c : text) {
    // Where char is signed, bytes from 128 up would be negative, and the comparisons below would
    // misjudge them.
    const auto byte = static_cast<unsigned char>(c);
    switch (byte) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\t':
      case '\n':
      case '\r':
        out += c;
        break;
      default:
        // Byte 127 passes unchanged, as XML allows it.
        if (byte < 32 || byte >= 128) {
          out += Cp437Glyph(byte);
        } else {
          out += c;
        }
    }
  }
}

void WriteFeed(TextLineWriter& out, std::string_view bbs_name, std::string_view web_base,
               const std::vector<NewFile>& files) {
  const std::string board(TrimBlanks(bbs_name));
  // The scheme is added here and a slash before each page name, so web_base must carry neither at
  // its ends.
  const std::string site = "http://" + std::string(web_base);
  // This address is the feed's id, its self link and the start of each entry's id: a changed
  // web_base gives all entries new ids.
  const std::string feed = site + "/dovnew.xml";
  out.WriteLine("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
  out.WriteLine("<feed xmlns=\"http://www.w3.org/2005/Atom\">");
  WriteElement(out, "title", board + " new files");
  out.WriteLine("<id>" + XmlText(feed) + "</id>");
  out.WriteLine("<link rel=\"self\" type=\"application/atom+xml\" href=\"" + XmlText(feed) +
                "\"/>");
  out.WriteLine("<link rel=\"alternate\" type=\"text/html\" href=\"" +
                XmlText(site + "/dovora.htm") + "\"/>");
  // Atom needs a date: a feed without files has the first day of the days the data counts.
  const ListingDate newest = files.empty() ? ListingDate{1970, 1, 1} : files.front().date;
  out.WriteLine("<updated>" + AtomDate(newest) + "</updated>");
  out.WriteLine("<author><name>" + XmlText(board) + "</name></author>");
  for (const NewFile& file : files) WriteEntry(out, file, site, feed);
  out.WriteLine("</feed>");
}

void WriteFeedFile(FileSystem& fs, const Settings& settings, std::string_view bbs_name,
                   const std::vector<NewFile>& files) {
  TextFileWriter feed(fs, settings.HtmlDir + std::string(kFeedName), WriteMode::kReplace,
                      WriteRole::kFeed);
  WriteFeed(feed.lines(), bbs_name, settings.WebBase, files);
  feed.Close();
}

}  // namespace listora

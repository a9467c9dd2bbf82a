#ifndef LISTORA_HTML_FEED_H_
#define LISTORA_HTML_FEED_H_

#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "host/file_system.h"
#include "html/new_files.h"
#include "text/text_lines.h"

namespace listora {

// The feed "dovnew.xml" beside the index page: the newest dated files of the pages as an Atom
// 1.0 feed (RFC 4287) in UTF-8, for visitors who follow new uploads in a feed reader. Its own
// date is its newest file's day, not the run's clock, and an entry's id is made of its
// directory text's path and its name, not of its page number: a board that has not changed
// gives the same bytes, and a file keeps its id while it stays in its directory.
void WriteFeed(TextLineWriter& out, std::string_view bbs_name, std::string_view web_base,
               const std::vector<NewFile>& files);

// HtmlDir + "\dovnew.xml", under a temporary name until it is complete.
void WriteFeedFile(FileSystem& fs, const Settings& settings, std::string_view bbs_name,
                   const std::vector<NewFile>& files);

// The board's bytes as XML text in UTF-8, in content and in attributes alike: & < > and " as
// entities, code page 437 bytes as their characters, and the control bytes XML forbids (all
// but tab, LF and CR) as the glyphs a DOS screen shows for them.
void AppendXmlText(std::string_view text, std::string& out);

}  // namespace listora

#endif  // LISTORA_HTML_FEED_H_

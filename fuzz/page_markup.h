#ifndef LISTORA_FUZZ_PAGE_MARKUP_H_
#define LISTORA_FUZZ_PAGE_MARKUP_H_

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace listora::fuzz {

// One line of a page, split into the program's own markup and the text a browser shows.
struct PageLine {
  bool own_markup_only = true;     // false: bytes from the input were written as markup
  bool raw_high_bytes = false;     // true: a shown byte of 128 or more stands as it is
  std::string shown;               // the text shown, in the form of Glyphs()
  std::vector<std::string> hrefs;  // every link's href as written
};

// The length of the character reference at the start of `text` ("&amp;", "&lt;", "&gt;",
// "&quot;" or "&#" and decimal digits and ";"), or 0 when the "&" there begins none.
inline size_t ReferenceLength(std::string_view text) {
  if (text.size() < 2) return 0;
  switch (text[1]) {
    case 'a':
      return text.starts_with("&amp;") ? 5 : 0;
    case 'l':
      return text.starts_with("&lt;") ? 4 : 0;
    case 'g':
      return text.starts_with("&gt;") ? 4 : 0;
    case 'q':
      return text.starts_with("&quot;") ? 6 : 0;
    case '#': {
      size_t end = 2;
      while (end < text.size() && end < 10 && text[end] >= '0' && text[end] <= '9') ++end;
      return end > 2 && end < text.size() && text[end] == ';' ? end + 1 : 0;
    }
    default:
      return 0;
  }
}

// A text as it shows in a browser, one byte per character, with every code page 437 glyph
// that a byte of 128 or more stands for as "?": the same whether the byte is written as it is
// or as a numeric character reference.
inline std::string Glyphs(std::string_view text) {
  std::string glyphs(text);
  for (char& c : glyphs) {
    if (static_cast<unsigned char>(c) >= 128) c = '?';
  }
  return glyphs;
}

// The decoded byte of a reference; numeric ones (code page 437 glyphs) stand as "?".
inline char ReferencedByte(std::string_view reference) {
  if (reference == "&amp;") return '&';
  if (reference == "&lt;") return '<';
  if (reference == "&gt;") return '>';
  if (reference == "&quot;") return '"';
  return '?';
}

// Reads a line of a page that may hold exactly the tags `tags` and, when `links` is on,
// links "<a href=" + '"' + href + '"' + ">". Any other "<", a ">" or '"' outside a tag, or an
// "&" that begins no reference means that text from a file reached the page unescaped.
inline PageLine ReadPageLine(std::string_view line, std::initializer_list<std::string_view> tags,
                             bool links) {
  constexpr std::string_view kLinkStart = "<a href=\"";
  PageLine page_line;
  size_t at = 0;
  while (at < line.size()) {
    const char c = line[at];
    if (c != '<' && c != '&') {
      if (c == '>' || c == '"') page_line.own_markup_only = false;
      if (static_cast<unsigned char>(c) >= 128) page_line.raw_high_bytes = true;
      page_line.shown.push_back(static_cast<unsigned char>(c) >= 128 ? '?' : c);
      ++at;
      continue;
    }
    const std::string_view rest = line.substr(at);
    if (c == '<') {
      // The program's tags hold no ">" but the one that ends them.
      const std::string_view tag = rest.substr(0, rest.find('>') + 1);
      size_t tag_length = 0;
      for (const std::string_view own : tags) {
        if (tag == own) tag_length = own.size();
      }
      if (tag_length == 0 && links && rest.starts_with(kLinkStart)) {
        const size_t quote = rest.find('"', kLinkStart.size());
        if (quote == std::string_view::npos || quote + 1 >= rest.size() || rest[quote + 1] != '>') {
          page_line.own_markup_only = false;
          return page_line;
        }
        const std::string_view href = rest.substr(kLinkStart.size(), quote - kLinkStart.size());
        for (size_t i = 0; i < href.size(); ++i) {
          const bool bad = href[i] == '<' || href[i] == '>' ||
                           (href[i] == '&' && ReferenceLength(href.substr(i)) == 0);
          if (bad) page_line.own_markup_only = false;
        }
        page_line.hrefs.emplace_back(href);
        tag_length = quote + 2;
      }
      if (tag_length == 0) {
        page_line.own_markup_only = false;
        return page_line;
      }
      at += tag_length;
    } else {
      const size_t length = ReferenceLength(rest);
      if (length == 0) {
        page_line.own_markup_only = false;
        return page_line;
      }
      page_line.shown.push_back(ReferencedByte(rest.substr(0, length)));
      at += length;
    }
  }
  return page_line;
}

// The lines of a page's bytes, each without its CR LF; false when a byte is left after the
// last CR LF or a CR stands anywhere else.
inline bool SplitPageLines(std::string_view bytes, std::vector<std::string_view>& lines) {
  lines.clear();
  while (!bytes.empty()) {
    const size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos) return false;
    const std::string_view line = bytes.substr(0, end);
    if (line.find('\r') != std::string_view::npos) return false;
    lines.push_back(line);
    bytes.remove_prefix(end + 2);
  }
  return true;
}

}  // namespace listora::fuzz

#endif  // LISTORA_FUZZ_PAGE_MARKUP_H_

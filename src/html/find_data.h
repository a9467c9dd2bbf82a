#ifndef LISTORA_HTML_FIND_DATA_H_
#define LISTORA_HTML_FIND_DATA_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "html/entry_cut.h"
#include "html/listing_line.h"
#include "text/text_lines.h"

namespace listora {

// "dovfind.js", the data of the search page, written line by line as the pages are, so that
// it holds what the pages hold and memory does not grow with the board. It is plain ASCII
// JavaScript, loaded by a <script> tag (a page opened from disk may not fetch a file):
//
//   dovfind.cp437("\u00c7\u00fc...");      the glyphs of bytes 128 to 255, for hrefs
//   dovfind.d(12,"UTILITIES","MAIN BOARD","size|date|day|name|description|link|...");
//   dovfind.done(850000);                  the number of files
//
// One d() per page, in page order: its number, description and conference name, then six
// fields per file (none for a page without files), each ended by "|" (a "|" of the text
// itself as \u001fp, a \u001f as \u001fu). date: the date as the page shows it, empty where
// that is the day as MM-DD-YY. day: days since 1970-01-01 in base 36, "-" for an undated
// file, empty for the day of the file before. link: the href before the name's own part (the
// name goes in percent-encoded), as "+" and the href for one not used before, which gets the
// next number (from 0), as that number for one used before, "-" for no link, empty for the
// link of the file before.
class FindData {
 public:
  // `link_start`: the start of every href, before its link path (LinkStartText).
  FindData(TextLineWriter& out, std::string_view link_start);

  void BeginDirectory(int64_t page_number, std::string_view description,
                      std::string_view conference);
  // One line of the directory's text as the page shows it, with the formatter's cut of it;
  // `location` the link path its name is linked under (empty for no link), and
  // `location_record` the index's path record that path is made from, where the same record
  // always gives the same path (-1 for none).
  void Line(const ListingLine& line, std::string_view location, int32_t location_record = -1);
  void EndDirectory();
  // The closing line; the caller closes the file.
  void Finish();

 private:
  // The numbers of the link paths met, in the order met: open addressing over their hashes,
  // the paths kept one after another, so that a look-up touches little memory.
  class PathNumbers {
   public:
    // The number of `path` and whether it is new; a new one gets the next number.
    std::pair<uint32_t, bool> Number(std::string_view path);

   private:
    static uint64_t Hash(std::string_view path);
    struct Slot {
      uint64_t hash = 0;
      uint32_t number = 0;  // 0 for an empty slot, else the path's number + 1
    };
    std::string_view Path(uint32_t number) const;
    void Grow();

    std::vector<Slot> slots_ = std::vector<Slot>(1024);
    std::string paths_;
    std::vector<size_t> ends_;  // where each path ends in paths_
  };

  // Writes the start of the page's d(), up to its text.
  void OpenDirectory();
  // Starts a file's record, and the page's d() before its first.
  void Hold(const ListingLine& line, std::string_view location, int32_t location_record);
  // The number of the link path `location`, made from `location_record`, and whether it is new.
  std::pair<uint32_t, bool> LinkNumber(std::string_view location, int32_t location_record);
  // Ends the open record with its link field and writes it.
  void EndRecord();
  // Room for `bytes` more after the open record's bytes.
  char* RecordRoom(size_t bytes);
  // Writes the link field of the open record's file; returns the end of what was written.
  char* WriteLinkField(char* pen);

  TextLineWriter& out_;
  std::string link_start_;
  int64_t page_number_ = 0;
  std::string description_;
  std::string conference_;
  bool directory_open_ = false;    // the page's d() has begun
  bool record_open_ = false;       // a continuation line may still add to its description
  bool description_empty_ = true;  // of the open record
  int64_t files_ = 0;
  // Of the page's file before: its day (-1 undated, -2 before the first).
  int64_t last_day_ = -2;
  // The link path numbers of the open record's file and of the file before, kNoLink for none;
  // whether the open record's is new.
  static constexpr int64_t kNoLink = -1;
  int64_t link_ = kNoLink;
  int64_t last_link_ = kNoLink;
  bool link_added_ = false;
  PathNumbers path_numbers_;
  // The number + 1 of the link path of each path record met, 0 for one not met: a look-up by
  // record is one load from a table that stays in the cache, where the paths' own table does
  // not while the index is searched.
  std::vector<uint32_t> record_links_;
  std::string href_;          // the open record's href when its link is new
  std::vector<char> record_;  // the open record, as it is written, and room after it
  size_t record_size_ = 0;
};

// Bytes as the text of a JavaScript string literal in plain ASCII: " and \ escaped, control
// bytes as \u00XX, bytes of 128 or more as the \u escape of their code page 437 glyph, and, when
// `field` is set, | and \u001f as \u001fp and \u001fu.
void AppendJavaScriptText(std::string_view text, bool field, std::string& out);

// The same written straight into a buffer; returns the end of what was written. The writer
// may write anywhere in the room stated for it here, and needs no more. Byte by byte: a
// block-wise form shortened a --find run by less than 3%.
//
// The most one byte becomes: "\u001fp" for a "|" of a field.
constexpr size_t kJavaScriptRoomPerByte = 7;
char* WriteJavaScriptText(char* out, std::string_view text, bool field);
constexpr size_t JavaScriptTextRoom(size_t text_bytes) {
  return kJavaScriptRoomPerByte * text_bytes;
}

}  // namespace listora

#endif  // LISTORA_HTML_FIND_DATA_H_

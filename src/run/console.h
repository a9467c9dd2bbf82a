#ifndef LISTORA_RUN_CONSOLE_H_
#define LISTORA_RUN_CONSOLE_H_

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "run/screen_model.h"
#include "text/byte_stream.h"
#include "text/numbers.h"

namespace listora {

// The text console every screen is drawn on. On a terminal each finished screen is drawn by
// Show() with ANSI sequences in the top-left 80 x 25 cells, in one write that rewrites in place
// only the rows that look different; otherwise nothing is drawn until Finish(), which prints
// the last screen as plain text, so that a run from cron mails exactly what the operator would
// have seen last.
class Console {
 public:
  Console(ByteSink& output, bool is_terminal) : output_(output), is_terminal_(is_terminal) {}

  void Clear();
  // Every colour of the program is on a black background, which the screen keeps.
  void SetColour(int foreground, [[maybe_unused]] int background);
  void MoveTo(int row, int column);
  void Write(std::string_view text);
  void WriteLine(std::string_view text);
  void WriteNumberLine(Number value);
  // Draws what changed since the last Show() on a terminal; each screen ends with it.
  void Show();

  // Something else has been written on the terminal over the screen (a line on standard
  // error): the next Show() rewrites every row, so that the screen is again only its own.
  void ForgetShown();

  // Called once when the program ends, finished or stopped. A terminal is given back in its
  // own colours with the cursor on the line below the screen, so that whatever is printed
  // next goes under the last screen and not over it.
  void Finish();

  // The screen as plain text: the rows up to the last non-blank one, trailing blanks removed.
  std::string PlainText() const;

 private:
  // The sequences that bring the terminal from what it shows to the model, into drawing_.
  void TakeDrawing();
  // One row rewritten in place, cut rather than wrapped by a terminal narrower than 80 columns.
  void DrawRow(int row, const ScreenModel::Row& cells);
  // Columns `first` to `last` of a row from where the terminal's cursor stands.
  void DrawCells(const ScreenModel::Row& cells, int first, int last);

  ScreenModel screen_;
  ByteSink& output_;
  bool is_terminal_;
  // What the terminal shows: its rows, colour and cursor, as the drawings so far left them.
  bool terminal_cleared_ = false;
  bool shown_unknown_ = false;
  std::array<ScreenModel::Row, ScreenModel::kRows> shown_{};
  int shown_colour_ = -1;
  std::pair<int, int> shown_cursor_ = {0, 0};
  std::string drawing_;  // the sequences of one Show(), its buffer kept for the next
};

}  // namespace listora

#endif  // LISTORA_RUN_CONSOLE_H_

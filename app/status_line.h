#pragma once
// The status line of a run on a terminal: one line on standard error, rewritten in place with a
// carriage return at most 10 times a second, and ended with a line feed before the summary.

#include <cstddef>
#include <cstdint>

#include "core/progress_display.h"

namespace dorvalin {

class StatusLine {
 public:
  StatusLine(int fd, bool on) : m_fd(fd), m_on(on) {}
  bool On() const { return m_on; }
  // Keeps the figures and draws them unless the line was drawn less than 100 ms ago.
  void Show(const OverallProgress& figures);
  // Blanks the drawn line, so that another line can be written at the start of the row; the
  // next Show draws it again.
  void Clear();
  // Draws the last figures and ends the line with a line feed (when anything was drawn).
  void Finish();

 private:
  void Draw();
  size_t Width() const;

  int m_fd;
  bool m_on;
  OverallProgress m_figures;
  bool m_have = false;
  bool m_drawn = false;     // the row holds a drawn line
  size_t m_drawnWidth = 0;
  int64_t m_drawnMs = -1000;
};

}  // namespace dorvalin

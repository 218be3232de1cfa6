#include "status_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

#include "platform/environment.h"
#include "session/progress_line.h"

namespace dorvalin {

namespace {

void WriteText(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;  // a terminal that went away: the run goes on
    done += size_t(n);
  }
}

}  // namespace

// One column short of the terminal's width: a line that fills the last column would wrap on
// some terminals and leave its carriage return on the next row.
size_t StatusLine::Width() const {
  struct winsize size = {};
  if (ioctl(m_fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 1) return size.ws_col - 1;
  return 79;
}

void StatusLine::Show(const OverallProgress& figures) {
  if (!m_on) return;
  m_figures = figures;
  m_have = true;
  if (platform::MonotonicMs() - m_drawnMs >= 100) Draw();
}

void StatusLine::Draw() {
  const std::string text = ProgressLineText(m_figures, Width());
  const size_t width = TextWidth(text);
  std::string out = "\r" + text;
  if (m_drawn && width < m_drawnWidth) out.append(m_drawnWidth - width, ' ');
  WriteText(m_fd, out);
  m_drawn = true;
  m_drawnWidth = width;
  m_drawnMs = platform::MonotonicMs();
}

void StatusLine::Clear() {
  if (!m_drawn) return;
  WriteText(m_fd, "\r" + std::string(m_drawnWidth, ' ') + "\r");
  m_drawn = false;
  m_drawnWidth = 0;
  m_drawnMs = -1000;  // drawn again at the next figures
}

void StatusLine::Finish() {
  if (!m_on || !m_have) return;
  Draw();
  WriteText(m_fd, "\n");
  m_drawn = m_have = false;
  m_drawnWidth = 0;
}

}  // namespace dorvalin

#include "console_host.h"

#include <cstdio>

#include "core/path_helpers.h"
#include "core/report_vocabulary.h"
#include "core/run_state.h"
#include "session/editor_model.h"

namespace dorvalin {

namespace {

void PrintText(FILE* stream, const std::string& text) {
  fwrite(text.data(), 1, text.size(), stream);
  fputc('\n', stream);
  fflush(stream);
}

// A planned line with the size of its file after its first line.
std::string WithSize(const std::string& text, int64_t size) {
  if (size < 0) return text;
  const size_t end = text.find('\n');
  const std::string note = " (" + FormatSize(double(size)) + ")";
  return end == std::string::npos ? text + note : text.substr(0, end) + note + text.substr(end);
}

// The "Done." line alone: the log's empty lines around it mean nothing on a terminal or in a
// mail from cron.
std::string SummaryText(const ReportLine& line) {
  for (const ReportPiece& piece : line.pieces)
    if (!piece.prefix.empty() || piece.hasPath) return piece.Text();
  return line.Text();
}

}  // namespace

// The status line shares the terminal with every other line: it is blanked first.
void ConsoleHost::Print(FILE* stream, const std::string& text) {
  m_status.Clear();
  PrintText(stream, text);
}

std::string ConsoleHost::CaptionText(Caption which) const {
  auto it = m_captions.find(which);
  return it == m_captions.end() ? "" : it->second;
}

int ConsoleHost::BarWidth(Bar which) const {
  auto it = m_bars.find(which);
  return it == m_bars.end() ? 0 : it->second;
}

void ConsoleHost::ShowWarning(const std::string& message) {
  // An error shown with ShowError has just been printed as its "Error: " line.
  if (message != m_lastError) Print(stderr, "Dorvalin: " + message);
  m_lastError.clear();
}

// Printed above the planned lines, as the window shows it above the list.
void ConsoleHost::AddPreviewWarning(const std::string& text) {
  if (m_verbose) Print(stdout, text);
  else m_preview.insert(m_preview.begin(), text);
}

void ConsoleHost::ShowMessage(const std::string& text) { Print(stderr, text); }

void ConsoleHost::CreatePreviewList() {
  m_previewing = true;
  m_preview.clear();
  m_planned = PlannedTotals();
}

void ConsoleHost::AddPreviewEntry(const ReportPiece& piece, bool ticked) {
  (void)ticked;
  m_preview.push_back(piece.Text());
}

void ConsoleHost::ShowPreviewList() {
  m_status.Finish();
  if (!m_verbose) {
    for (const std::string& entry : m_preview) Print(stdout, entry);
  }
  Print(stdout, m_planned.Text());
  m_preview.clear();
  m_previewing = false;
}

int ConsoleHost::AddPairIfNew(const std::string& source, const std::string& target,
                              const std::string& exclude, const std::string& description) {
  return m_model.AddPairIfNew(source, target, exclude, description);
}

void ConsoleHost::ReportWritten(const ReportLine& line) {
  const int64_t size =
      m_previewing && m_state ? m_planned.Add(line, m_state->SourceFolder) : int64_t(-1);
  if (line.kind == ReportKind::Summary) m_status.Finish();
  if (m_verbose) {
    Print(stdout, WithSize(line.Text(), size));
  } else if (line.kind == ReportKind::Summary && !m_previewing) {
    Print(stdout, SummaryText(line));
  }
  if (line.kind != ReportKind::Failure) return;
  Print(stderr, line.Text());
  const std::string text = line.pieces.empty() ? std::string() : line.pieces[0].prefix;
  const std::string error = report::kError;
  m_lastError = text.compare(0, error.size(), error) == 0 ? text.substr(error.size()) : "";
}

}  // namespace dorvalin

#include "console_host.h"

#include <cstdio>

#include "core/report_vocabulary.h"
#include "session/editor_model.h"

namespace dorvalin {

namespace {

void PrintLine(FILE* stream, const std::string& text) {
  fwrite(text.data(), 1, text.size(), stream);
  fputc('\n', stream);
  fflush(stream);
}

// The "Done." line alone: the log's empty lines around it mean nothing on a terminal or in a
// mail from cron.
std::string SummaryText(const ReportLine& line) {
  for (const ReportPiece& piece : line.pieces)
    if (!piece.prefix.empty() || piece.hasPath) return piece.Text();
  return line.Text();
}

}  // namespace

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
  if (message != m_lastError) PrintLine(stderr, "Dorvalin: " + message);
  m_lastError.clear();
}

// Printed above the planned lines, as the window shows it above the list.
void ConsoleHost::AddPreviewWarning(const std::string& text) {
  if (m_verbose) PrintLine(stdout, text);
  else m_preview.insert(m_preview.begin(), text);
}

void ConsoleHost::ShowMessage(const std::string& text) { PrintLine(stderr, text); }

void ConsoleHost::CreatePreviewList() {
  m_previewing = true;
  m_preview.clear();
}

void ConsoleHost::AddPreviewEntry(const ReportPiece& piece, bool ticked) {
  (void)ticked;
  m_preview.push_back(piece.Text());
}

void ConsoleHost::ShowPreviewList() {
  if (!m_verbose) {
    for (const std::string& entry : m_preview) PrintLine(stdout, entry);
  }
  m_preview.clear();
  m_previewing = false;
}

int ConsoleHost::AddPairIfNew(const std::string& source, const std::string& target,
                              const std::string& exclude, const std::string& description) {
  return m_model.AddPairIfNew(source, target, exclude, description);
}

void ConsoleHost::ReportWritten(const ReportLine& line) {
  if (m_verbose) {
    PrintLine(stdout, line.Text());
  } else if (line.kind == ReportKind::Summary && !m_previewing) {
    PrintLine(stdout, SummaryText(line));
  }
  if (line.kind != ReportKind::Failure) return;
  PrintLine(stderr, line.Text());
  const std::string text = line.pieces.empty() ? std::string() : line.pieces[0].prefix;
  const std::string error = report::kError;
  m_lastError = text.compare(0, error.size(), error) == 0 ? text.substr(error.size()) : "";
}

}  // namespace dorvalin

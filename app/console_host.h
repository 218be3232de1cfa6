#pragma once
// The host of runs without a window (cron, ssh, --hide): the summary line on standard output,
// every error, failure and refusal line on standard error, every line with --verbose, and a
// preview's planned operations on standard output, ending with their totals. With `progress`, a
// status line on standard error while the run works.

#include <map>
#include <string>
#include <vector>

#include "core/progress_display.h"
#include "core/run_host.h"
#include "session/planned_totals.h"
#include "status_line.h"

namespace dorvalin {

class EditorModel;
struct RunState;

class ConsoleHost : public ProgressDisplay, public RunHost {
 public:
  ConsoleHost(EditorModel& model, bool verbose, bool progress)
      : m_model(model), m_verbose(verbose), m_status(2, progress) {}
  // The run whose roots name the copier's relative paths (for the sizes of a preview's files).
  void WatchRun(const RunState& state) { m_state = &state; }

  // ProgressDisplay: kept, never shown.
  void SetCaption(Caption which, const std::string& text) override { m_captions[which] = text; }
  std::string CaptionText(Caption which) const override;
  void SetVisible(Caption, bool) override {}
  void SetColour(Caption, CaptionColour) override {}
  int BarWidth(Bar which) const override;
  void SetBarWidth(Bar which, int width) override { m_bars[which] = width; }
  bool WantsOverall() const override { return m_status.On(); }
  void ShowOverall(const OverallProgress& figures) override { m_status.Show(figures); }

  // RunHost.
  void Yield() override {}
  void EnableControls(bool) override {}
  void ClearProgress() override {}
  void StartElapsedTimer() override {}
  void StopElapsedTimer() override {}
  void SetRunCaption(const std::string&) override {}
  void ShowWarning(const std::string& message) override;
  void AddPreviewWarning(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  void FocusSource() override {}
  void CreatePreviewList() override;
  void AddPreviewEntry(const ReportPiece& piece, bool ticked) override;
  void ShowPreviewList() override;
  int AddPairIfNew(const std::string& source, const std::string& target,
                   const std::string& exclude, const std::string& description) override;
  void ReportWritten(const ReportLine& line) override;

 private:
  void Print(FILE* stream, const std::string& text);

  EditorModel& m_model;
  bool m_verbose;
  bool m_previewing = false;
  const RunState* m_state = nullptr;
  StatusLine m_status;
  PlannedTotals m_planned;
  std::string m_lastError;
  std::vector<std::string> m_preview;
  std::map<Caption, std::string> m_captions;
  std::map<Bar, int> m_bars;
};

}  // namespace dorvalin

#pragma once
// The host of runs without a window (cron, ssh, --hide): the summary line on standard output,
// every error, failure and refusal line on standard error, every line with --verbose, and a
// preview's planned operations on standard output.

#include <map>
#include <string>
#include <vector>

#include "core/progress_display.h"
#include "core/run_host.h"

namespace dorvalin {

class EditorModel;

class ConsoleHost : public ProgressDisplay, public RunHost {
 public:
  ConsoleHost(EditorModel& model, bool verbose) : m_model(model), m_verbose(verbose) {}

  // ProgressDisplay: kept, never shown.
  void SetCaption(Caption which, const std::string& text) override { m_captions[which] = text; }
  std::string CaptionText(Caption which) const override;
  void SetVisible(Caption, bool) override {}
  void SetColour(Caption, CaptionColour) override {}
  int BarWidth(Bar which) const override;
  void SetBarWidth(Bar which, int width) override { m_bars[which] = width; }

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
  EditorModel& m_model;
  bool m_verbose;
  bool m_previewing = false;
  std::string m_lastError;
  std::vector<std::string> m_preview;
  std::map<Caption, std::string> m_captions;
  std::map<Bar, int> m_bars;
};

}  // namespace dorvalin

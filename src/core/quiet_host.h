#pragma once
// A host that shows nothing and asks nothing: for runs that keep only what they report (the undo
// plan) and for benchmarks. Override ReportWritten to keep the lines.

#include <string>

#include "core/progress_display.h"
#include "core/run_host.h"

namespace dorvalin {

class QuietHost : public RunHost, public ProgressDisplay {
 public:
  // RunHost.
  void Yield() override {}
  void EnableControls(bool) override {}
  void ClearProgress() override {}
  void StartElapsedTimer() override {}
  void StopElapsedTimer() override {}
  void SetRunCaption(const std::string&) override {}
  void ShowWarning(const std::string&) override {}
  void FocusSource() override {}
  void CreatePreviewList() override {}
  void AddPreviewEntry(const ReportPiece&, bool) override {}
  void ShowPreviewList() override {}
  int AddPairIfNew(const std::string&, const std::string&, const std::string&,
                   const std::string&) override {
    return 0;
  }

  // ProgressDisplay.
  void SetCaption(Caption, const std::string&) override {}
  std::string CaptionText(Caption) const override { return {}; }
  void SetVisible(Caption, bool) override {}
  void SetColour(Caption, CaptionColour) override {}
  int BarWidth(Bar) const override { return 0; }
  void SetBarWidth(Bar, int) override {}
};

}  // namespace dorvalin

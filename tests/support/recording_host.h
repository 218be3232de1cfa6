#pragma once
// A host for engine tests: a settable current job, a progress display that keeps every caption
// and bar, and a run host that records boxes, preview entries and reports. AddPairIfNew keeps the
// recorded pairs in a plain list.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/job_model.h"
#include "core/progress_display.h"
#include "core/run_host.h"

namespace dorvalin::testing {

class TestJob : public CurrentJob {
 public:
  std::string source, target, exclude, description;
  int action = kPublish;
  bool updateByDate = true, readOnly = false, noDateCompare = false;

  std::string Source() const override { return source; }
  std::string Target() const override { return target; }
  std::string Exclude() const override { return exclude; }
  std::string Description() const override { return description; }
  int Action() const override { return action; }
  bool UpdateByDate() const override { return updateByDate; }
  bool ReadOnly() const override { return readOnly; }
  bool NoDateCompare() const override { return noDateCompare; }
};

class RecordingDisplay : public ProgressDisplay {
 public:
  std::map<Caption, std::string> captions;
  std::map<Caption, bool> visible;
  std::map<Caption, CaptionColour> colours;
  std::map<Bar, int> bars;

  void SetCaption(Caption which, const std::string& text) override { captions[which] = text; }
  std::string CaptionText(Caption which) const override {
    auto it = captions.find(which);
    return it == captions.end() ? "" : it->second;
  }
  void SetVisible(Caption which, bool v) override { visible[which] = v; }
  void SetColour(Caption which, CaptionColour c) override { colours[which] = c; }
  int BarWidth(Bar which) const override {
    auto it = bars.find(which);
    return it == bars.end() ? 0 : it->second;
  }
  void SetBarWidth(Bar which, int width) override { bars[which] = width; }
};

struct PreviewEntry {
  std::string text;  // as the list shows it
  ReportPiece piece;
  bool ticked = false;
};

class RecordingHost : public RunHost {
 public:
  std::vector<std::string> warnings;
  std::vector<PreviewEntry> preview;
  std::vector<ReportLine> reports;
  std::vector<std::vector<std::string>> pairsAdded;
  int yields = 0, previewShown = 0, previewCreated = 0;
  bool controlsEnabled = true;
  std::string runCaption;
  // Called at every yield, e.g. to request a stop in the middle of a run.
  std::function<void()> onYield;

  void Yield() override {
    ++yields;
    if (onYield) onYield();
  }
  void EnableControls(bool enabled) override { controlsEnabled = enabled; }
  void ClearProgress() override {}
  void StartElapsedTimer() override {}
  void StopElapsedTimer() override {}
  void SetRunCaption(const std::string& caption) override { runCaption = caption; }
  void ShowWarning(const std::string& message) override { warnings.push_back(message); }
  void FocusSource() override {}
  void CreatePreviewList() override {
    ++previewCreated;
    preview.clear();
  }
  void AddPreviewEntry(const ReportPiece& piece, bool ticked) override {
    preview.push_back({piece.Text(), piece, ticked});
  }
  void ShowPreviewList() override { ++previewShown; }
  int AddPairIfNew(const std::string& s, const std::string& t, const std::string& x,
                   const std::string& d) override {
    pairsAdded.push_back({s, t, x, d});
    return 0;
  }
  void ReportWritten(const ReportLine& line) override { reports.push_back(line); }
};

// An engine over the three recording parts, with its log in the test's own state folder.
struct TestEngine {
  TestJob job;
  RecordingDisplay display;
  RecordingHost host;
  Engine engine{job, display, host};

  TestEngine();
  // The log file's whole text.
  std::string Log() const;
  // Runs the job once as a run (or a preview) through the whole frame.
  void Run(bool preview = false);
  // Texts of the reports written, in order.
  std::vector<std::string> ReportTexts() const;
  // Whether some report line's text starts with `prefix` (any piece).
  bool HasLineStarting(const std::string& prefix) const;
};

}  // namespace dorvalin::testing

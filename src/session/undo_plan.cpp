#include "session/undo_plan.h"

#include "core/engine.h"
#include "core/undo_journal.h"
#include "session/batch_runner.h"
#include "session/editor_model.h"

namespace dorvalin {

namespace {

// A host with no window: it keeps the report lines of the plan and shows nothing.
class PlanHost : public RunHost, public ProgressDisplay {
 public:
  std::vector<std::string> lines;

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
  void ReportWritten(const ReportLine& line) override {
    if (line.kind == ReportKind::Summary || !line.append) return;  // the start and the end
    for (const ReportPiece& piece : line.pieces)
      if (!piece.prefix.empty() || piece.hasPath) lines.push_back(piece.Text());
  }

  void SetCaption(Caption, const std::string&) override {}
  std::string CaptionText(Caption) const override { return ""; }
  void SetVisible(Caption, bool) override {}
  void SetColour(Caption, CaptionColour) override {}
  int BarWidth(Bar) const override { return 0; }
  void SetBarWidth(Bar, int) override {}
};

}  // namespace

std::vector<std::string> PlanUndo(EditorModel& model, const std::string& journal) {
  PlanHost host;
  Engine engine(model, host, host);
  engine.undo.SetPath(journal);  // and no log: the preview writes none, and takes no lock
  if (!RunUndo(engine, model.Store(), true)) return {};
  return host.lines;
}

}  // namespace dorvalin

#include "session/undo_plan.h"

#include "core/engine.h"
#include "core/quiet_host.h"
#include "core/undo_journal.h"
#include "session/batch_runner.h"
#include "session/editor_model.h"

namespace dorvalin {

namespace {

// A host with no window: it keeps the report lines of the plan and shows nothing.
class PlanHost : public QuietHost {
 public:
  std::vector<std::string> lines;

  void ReportWritten(const ReportLine& line) override {
    if (line.kind == ReportKind::Summary || !line.append) return;  // the start and the end
    for (const ReportPiece& piece : line.pieces)
      if (!piece.prefix.empty() || piece.hasPath) lines.push_back(piece.Text());
  }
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

#include "support/recording_host.h"

#include "engine/run_frame.h"
#include "engine/sync_driver.h"
#include "core/action_log.h"
#include "support/temp_tree.h"

namespace dorvalin::testing {

TestEngine::TestEngine() {
  engine.log.SetPath(DefaultLogPath());
  engine.undo.SetPath(DefaultUndoPath());
  engine.title = "Dorvalin 1.0";
}

std::string TestEngine::Log() const { return ReadFile(engine.log.Path()); }

void TestEngine::Run(bool preview) {
  const RunFrame frame(engine, preview);
  if (frame.Started()) DoSyncFiles(engine);
}

std::vector<std::string> TestEngine::ReportTexts() const {
  std::vector<std::string> texts;
  for (const ReportLine& line : host.reports) texts.push_back(line.Text());
  return texts;
}

bool TestEngine::HasLineStarting(const std::string& prefix) const {
  for (const ReportLine& line : host.reports)
    for (const ReportPiece& piece : line.pieces)
      if (piece.Text().compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

}  // namespace dorvalin::testing

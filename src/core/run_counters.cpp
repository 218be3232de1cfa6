#include "core/run_counters.h"

#include "core/engine.h"
#include "core/path_helpers.h"

namespace dorvalin {

std::string GetFileWord(int64_t count) { return count == 1 ? " File" : " Files"; }

namespace {

void RefreshWritten(Engine& engine) {
  const RunState& s = engine.state;
  engine.progress.SetCaption(Caption::lblWrite, FormatSize(double(s.WrittenBytes)) + "  " +
                                                    std::to_string(s.CopiedCount) +
                                                    GetFileWord(s.CopiedCount));
}

}  // namespace

void AddSkippedBytes(Engine& engine, uint64_t bytes) {
  RunState& s = engine.state;
  s.SkippedBytes += bytes;
  engine.progress.SetCaption(Caption::lblSkip, FormatSize(double(s.SkippedBytes)) + "  " +
                                                   std::to_string(s.SkippedCount) +
                                                   GetFileWord(s.SkippedCount));
}

void AddWrittenFile(Engine& engine, uint64_t bytes) {
  engine.state.WrittenBytes += bytes;
  ++engine.state.CopiedCount;
  RefreshWritten(engine);
}

void AddWrittenBytes(Engine& engine, uint64_t bytes) {
  engine.state.WrittenBytes += bytes;
  RefreshWritten(engine);
}

void CountDeleted(Engine& engine) {
  ++engine.state.DeletedCount;
  engine.progress.SetCaption(Caption::lblDelete, std::to_string(engine.state.DeletedCount) +
                                                     GetFileWord(engine.state.DeletedCount));
  engine.progress.SetVisible(Caption::lblDeleted, true);
  engine.progress.SetVisible(Caption::lblDelete, true);
}

}  // namespace dorvalin

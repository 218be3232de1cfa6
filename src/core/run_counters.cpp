#include "core/run_counters.h"

#include "core/engine.h"
#include "core/path_helpers.h"
#include "platform/environment.h"

namespace dorvalin {

std::string GetFileWord(int64_t count) { return count == 1 ? " File" : " Files"; }

namespace {

// A display shows its counters a few times a second at most; formatting a size in the user's
// locale for each of 100,000 small files took longer than looking at them.
constexpr int64_t kCaptionIntervalMs = 50;

std::string CountText(uint64_t bytes, int64_t files) {
  return FormatSize(double(bytes)) + "  " + std::to_string(files) + GetFileWord(files);
}

void ShowCountersIfDue(Engine& engine) {
  if (platform::MonotonicMs() - engine.counterCaptions.shownMs >= kCaptionIntervalMs)
    ShowCounters(engine);
}

}  // namespace

void ShowCounters(Engine& engine) {
  CounterCaptions& due = engine.counterCaptions;
  const RunState& s = engine.state;
  ProgressDisplay& display = engine.progress;
  if (due.written) display.SetCaption(Caption::lblWrite, CountText(s.WrittenBytes, s.CopiedCount));
  if (due.skipped) display.SetCaption(Caption::lblSkip, CountText(s.SkippedBytes, s.SkippedCount));
  if (due.deleted)
    display.SetCaption(Caption::lblDelete,
                               std::to_string(s.DeletedCount) + GetFileWord(s.DeletedCount));
  due.written = due.skipped = due.deleted = false;
  due.shownMs = platform::MonotonicMs();
}

void AddSkippedBytes(Engine& engine, uint64_t bytes) {
  engine.state.SkippedBytes += bytes;
  engine.counterCaptions.skipped = true;
  ShowCountersIfDue(engine);
}

void AddWrittenFile(Engine& engine, uint64_t bytes) {
  ++engine.state.CopiedCount;
  AddWrittenBytes(engine, bytes);
}

void AddWrittenBytes(Engine& engine, uint64_t bytes) {
  engine.state.WrittenBytes += bytes;
  engine.counterCaptions.written = true;
  ShowCountersIfDue(engine);
}

void CountDeleted(Engine& engine) {
  ++engine.state.DeletedCount;
  engine.counterCaptions.deleted = true;
  engine.progress.SetVisible(Caption::lblDeleted, true);
  engine.progress.SetVisible(Caption::lblDelete, true);
  ShowCountersIfDue(engine);
}

}  // namespace dorvalin

#pragma once
// The counters of the run in hand and their captions: what the copier, the file actions and the
// second pass count as they go.

#include <cstdint>
#include <string>

namespace dorvalin {

struct Engine;

// Which counter captions changed since they were last shown, and when that was: they are shown
// when due, at every progress tick and at the end of a pair and of a run.
struct CounterCaptions {
  int64_t shownMs = INT64_MIN / 2;
  bool written = false, skipped = false, deleted = false;
};

// " File" for 1, " Files" otherwise (also for 0).
std::string GetFileWord(int64_t count);
// Adds to the skipped bytes and the skipped caption when due ("2.0GB  1,204 Files").
void AddSkippedBytes(Engine& engine, uint64_t bytes);
// Counts one written file of `bytes` and the written caption when due ("1.5MB  5 Files").
void AddWrittenFile(Engine& engine, uint64_t bytes);
// Adds to the written bytes without counting a file (the copier's blocks).
void AddWrittenBytes(Engine& engine, uint64_t bytes);
// Counts one deleted entry and shows the deleted caption.
void CountDeleted(Engine& engine);
// Shows the counter captions that changed since they were last shown.
void ShowCounters(Engine& engine);

}  // namespace dorvalin

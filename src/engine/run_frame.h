#pragma once
// The frame of every run, preview or real, single pair or batch: InitSyncFiles before the first
// pair, FinishSyncFiles after the last; and the counters with their captions.

#include <cstdint>
#include <string>

namespace dorvalin {

struct Engine;

// Starts a run: clears the stop request, starts the timer, locks the controls, resets the
// counters, sets the verbs for run or preview, creates the preview list, restarts the log.
void InitSyncFiles(Engine& engine);
// Ends a run: makes new files durable, writes the summary line, unlocks the controls, shows the
// summary caption, and after a preview shows the preview list.
void FinishSyncFiles(Engine& engine);

// " File" for 1, " Files" otherwise (also for 0).
std::string GetFileWord(int64_t count);
// Adds to the skipped bytes and refreshes the skipped caption ("2.0GB  1,204 Files").
void AddSkippedBytes(Engine& engine, uint64_t bytes);
// Counts one written file of `bytes` and refreshes the written caption ("1.5MB  5 Files").
void AddWrittenFile(Engine& engine, uint64_t bytes);
// Adds to the written bytes without counting a file (the copier's blocks).
void AddWrittenBytes(Engine& engine, uint64_t bytes);
// Counts one deleted entry and shows the deleted caption.
void CountDeleted(Engine& engine);

// The caption that sums up a run ("5 Files Copied, 2 Files Removed"), and whether it is grey.
std::string SummaryCaption(int32_t copied, int32_t deleted, bool* grey);

// The current date and time in the user's general format.
std::string NowText();

}  // namespace dorvalin

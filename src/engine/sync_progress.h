#pragma once
// The driver's progress and its side of the scan: the item counter and the bars, at most once
// per 30 ms with a forced refresh on the last entry, and the folders the scan could not read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/folder_scan.h"

namespace dorvalin {

struct Engine;

// Yields for the scan and reports every folder it could not read ("Error: " and the folder).
class DriverScanObserver : public ScanObserver {
 public:
  explicit DriverScanObserver(Engine& engine) : m_engine(engine) {}
  void Yield() override;
  void FolderUnreadable(const std::string& folder, int error) override;
  bool Stopped() const override;
  const std::vector<std::string>& Unreadable() const { return m_unreadable; }

 private:
  Engine& m_engine;
  std::vector<std::string> m_unreadable;
};

// For a display that shows the overall figures: adds the list's entries and the bytes of its
// regular files to the totals, and returns each entry's size (0 for others). Empty otherwise.
std::vector<uint64_t> NoteTotals(Engine& engine, const EntryList& list);
// The name of the main pass's phase: "Previewing", or what the action does ("Copying", ...).
std::string MainPhase(const Engine& engine);

// Width of a bar of the full scale filled to i of n, rounded half to even.
int BarWidthFor(size_t i, size_t n);

// A pass over n entries that refreshes its progress at most once per 30 ms, and always at the
// last entry, then yields.
class PassProgress {
 protected:
  PassProgress(Engine& engine, size_t total) : m_engine(engine), m_total(total) {}
  // Returns whether entry i (1-based) refreshes now; `strict`: only once the tick passed the mark.
  bool Due(size_t i, bool strict);
  // Ends a refresh: the next mark, and the yield to the window system.
  void Refreshed();

  Engine& m_engine;
  size_t m_total;

 private:
  int64_t m_tick = 0;
  int64_t m_next = 0;
};

// The skipped count once `walked` entries of the pair's list are behind: the count the pair began
// with, plus those entries less the pair's own copies.
void CountSkipped(Engine& engine, size_t walked);

// The main pass: the item counter and the total bar, touched only when its width changes.
class MainPassProgress : public PassProgress {
 public:
  MainPassProgress(Engine& engine, size_t total) : PassProgress(engine, total) {}
  void At(size_t i);  // 1-based
};

// The second pass: the file bar, touched only when it moves by more than 5 units.
class SecondPassProgress : public PassProgress {
 public:
  SecondPassProgress(Engine& engine, size_t total) : PassProgress(engine, total) {}
  void At(size_t i);  // 1-based
};

}  // namespace dorvalin

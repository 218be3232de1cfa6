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
  const std::vector<std::string>& Unreadable() const { return m_unreadable; }

 private:
  Engine& m_engine;
  std::vector<std::string> m_unreadable;
};

// Width of a bar of the full scale filled to i of n, rounded half to even.
int BarWidthFor(size_t i, size_t n);

class MainPassProgress {
 public:
  MainPassProgress(Engine& engine, size_t total) : m_engine(engine), m_total(total) {}
  void At(size_t i);  // 1-based

 private:
  Engine& m_engine;
  size_t m_total;
  int64_t m_next = 0;
};

class SecondPassProgress {
 public:
  SecondPassProgress(Engine& engine, size_t total) : m_engine(engine), m_total(total) {}
  void At(size_t i);  // 1-based

 private:
  Engine& m_engine;
  size_t m_total;
  int64_t m_next = 0;
};

}  // namespace dorvalin

#pragma once
// The preview gate: the one place where a preview and a run part ways. Every change on disk
// asks it first, so an action reads decide -> gate -> act and a preview can touch nothing.

#include <vector>

#include "core/report_line.h"

namespace dorvalin {

struct Engine;

// Asked before a change on disk. In a preview it reports `planned`, the line the change would
// have, and returns false: the caller does not touch. In a run it reports nothing and returns
// true.
[[nodiscard]] bool MayChangeDisk(Engine& engine, const ReportLine& planned);
// The same for a change planned as several lines (a replace: the delete, then the copy).
[[nodiscard]] bool MayChangeDisk(Engine& engine, const std::vector<ReportLine>& planned);
// The same for a change whose planned line is reported elsewhere, or that has none (a folder
// made on the way, a write bit cleared before a copy).
[[nodiscard]] bool MayChangeDisk(const Engine& engine);

}  // namespace dorvalin

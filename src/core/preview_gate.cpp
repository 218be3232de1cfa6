#include "core/preview_gate.h"

#include "core/engine.h"

namespace dorvalin {

bool MayChangeDisk(const Engine& engine) { return !engine.state.PreviewMode; }

bool MayChangeDisk(Engine& engine, const ReportLine& planned) {
  if (MayChangeDisk(static_cast<const Engine&>(engine))) return true;
  AddReportLine(engine, planned);
  return false;
}

bool MayChangeDisk(Engine& engine, const std::vector<ReportLine>& planned) {
  if (MayChangeDisk(static_cast<const Engine&>(engine))) return true;
  for (const ReportLine& line : planned) AddReportLine(engine, line);
  return false;
}

}  // namespace dorvalin

#include "core/pending_reports.h"

#include "core/engine.h"

namespace dorvalin {

void SettleReports(Engine& engine) {
  if (engine.pending) engine.pending->Settle();
}

}  // namespace dorvalin

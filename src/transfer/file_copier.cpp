#include "transfer/file_copier.h"

#include "platform/fs.h"
#include "transfer/copy_job.h"

namespace dorvalin {

using copier::CopyJob;
using copier::SetAsideCandidate;

std::string SetAsideName(const std::string& target) {
  for (unsigned n = 1;; ++n) {
    std::string name = SetAsideCandidate(target, n);
    if (!platform::StatEntry(name).Exists()) return name;
  }
}

void CopyFileBlocks(Engine& engine, const std::string& source, const std::string& target,
                    bool logFullPath) {
  if (source.empty() || target.empty()) return;
  CopyJob(engine, source, target, logFullPath).Run();
}

}  // namespace dorvalin

#include "transfer/file_copier.h"

#include "platform/fs.h"
#include "transfer/copy_job.h"

namespace dorvalin {

using copier::CopyJob;
void CopyFileBlocks(Engine& engine, const std::string& source, const std::string& target,
                    bool logFullPath) {
  if (source.empty() || target.empty()) return;
  CopyJob(engine, source, target, logFullPath).Run();
}

}  // namespace dorvalin

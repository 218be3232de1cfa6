#include "core/job_model.h"

#include <strings.h>

namespace dorvalin {

namespace {
const char* const kActionNames[kActionCount] = {
    "Publish", "Update", "Sync", "Refresh", "Copy",
    "Copy-Replace", "Move", "Move-Replace", "Rename", "Delete"};
}

const char* ActionName(int index) {
  if (index < 0 || index >= kActionCount) return "";
  return kActionNames[index];
}

int ActionIndexOf(const std::string& name) {
  for (int i = 0; i < kActionCount; ++i)
    if (strcasecmp(name.c_str(), kActionNames[i]) == 0) return i;
  return -1;
}

}  // namespace dorvalin

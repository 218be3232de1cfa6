#include "core/job_model.h"

#include <gtest/gtest.h>

namespace dorvalin {
namespace {

TEST(JobModel, ActionNamesAndIndices) {
  const char* names[] = {"Publish", "Update", "Sync", "Refresh", "Copy",
                         "Copy-Replace", "Move", "Move-Replace", "Rename", "Delete"};
  for (int i = 0; i < kActionCount; ++i) {
    EXPECT_STREQ(ActionName(i), names[i]);
    EXPECT_EQ(ActionIndexOf(names[i]), i);
  }
  EXPECT_EQ(ActionIndexOf("copy-REPLACE"), kCopyReplace);
  EXPECT_STREQ(ActionName(-1), "");
  EXPECT_STREQ(ActionName(10), "");
  EXPECT_EQ(ActionIndexOf("Mirror"), -1);
}

}  // namespace
}  // namespace dorvalin

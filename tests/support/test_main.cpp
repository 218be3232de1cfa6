// The main of every gtest binary. ctest starts each test as its own process, and this gives each
// process its own temporary root with its own HOME and XDG folders, set before any library reads
// them (GLib keeps HOME and XDG_DATA_HOME once read), so no test touches a real settings file, log
// or trash, and tests can run in parallel.

#ifndef DORVALIN_NO_GTEST_MAIN
#include <gtest/gtest.h>
#endif
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/temp_tree.h"

namespace dorvalin::testing {
std::string& MutableRoot();
void SetUpTestProcess();
void TearDownTestProcess();
}

namespace {

std::string MakeRoot() {
  const char* base = getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/dorvalin-test-XXXXXX";
  if (!mkdtemp(pattern.data())) abort();
  return pattern;
}

void SetUpEnvironment(const std::string& root) {
  using dorvalin::testing::MakeFolder;
  const std::string home = root + "/home";
  MakeFolder(home);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
  setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
  const std::string runtime = root + "/run";
  MakeFolder(runtime);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("LANG", "C.UTF-8", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
}

void RemoveTree(const std::string& root) {
  // Tests may leave read-only folders behind; give the owner rights back before removing.
  std::string command = "chmod -R u+rwx '" + root + "' 2>/dev/null; rm -rf '" + root + "'";
  if (system(command.c_str()) != 0) {
  }
}

}  // namespace

namespace dorvalin::testing {

void SetUpTestProcess() {
  std::string root = MakeRoot();
  MutableRoot() = root;
  SetUpEnvironment(root);
}

void TearDownTestProcess() {
  if (!getenv("DORVALIN_KEEP_TEST_ROOT")) RemoveTree(TestRoot());
}

}  // namespace dorvalin::testing

#ifndef DORVALIN_NO_GTEST_MAIN
int main(int argc, char** argv) {
  dorvalin::testing::SetUpTestProcess();
  ::testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  dorvalin::testing::TearDownTestProcess();
  return result;
}
#endif

// Dorvalin's entry point: reads the command line, then runs without a window (a batch, a hidden
// run, or no display) or shows the main window.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/path_helpers.h"
#include "mainwindow/model/command_line.h"
#include "platform/environment.h"
#include "run_without_window.h"
#include "version.h"

#ifdef DORVALIN_HAVE_WIDGETS
#include "run_with_window.h"
#endif

namespace {

std::string ProgramName(const char* argv0) {
  std::string name = dorvalin::GetFileName(std::string("/") + argv0);
  return name.empty() ? "dorvalin" : name;
}

#ifdef DORVALIN_HAVE_WIDGETS
bool NeedsNoWindow(const dorvalin::CommandLine& line) {
  if (line.Batch() && line.Has("hide")) return true;
  if (line.Once() && line.Has("hide")) return true;
  return !dorvalin::platform::HasDisplay() && (line.Batch() || line.Once());
}
#endif

}  // namespace

int main(int argc, char** argv) {
  using namespace dorvalin;
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!line.error.empty()) {
    fprintf(stderr, "dorvalin: %s\n", line.error.c_str());
    return 2;
  }
  if (line.Help()) {
    printf("%s\n", HelpText(ProgramName(argv[0])).c_str());
    return 0;
  }
  if (line.Has("version")) {
    printf("Dorvalin %s\n", DORVALIN_VERSION_TEXT);
    return 0;
  }
#ifdef DORVALIN_HAVE_WIDGETS
  if (!NeedsNoWindow(line)) return RunWithWindow(argc, argv, line);
#endif
  if (!line.Batch() && !line.Once()) {
    fprintf(stderr, "dorvalin: no display; use --run, --preview or a batch switch (--help)\n");
    return 2;
  }
  return RunWithoutWindow(line);
}

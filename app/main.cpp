// Dorvalin's entry point: reads the command line, then runs without a window (a batch, a hidden
// run, or no display) or shows the main window.

#include <cstdio>
#include <string>
#include <vector>

#include "core/path_helpers.h"
#include "session/command_line.h"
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
// A hidden run needs no window, except that a hidden preview shows its preview window when a
// display is there.
bool NeedsNoWindow(const dorvalin::CommandLine& line) {
  const bool runs = line.Batch() || line.Once();
  if (!dorvalin::platform::HasDisplay()) return runs;
  const bool preview = line.Has("previewall") || (line.Once() && line.Has("preview"));
  return runs && line.Has("hide") && !preview;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  using namespace dorvalin;
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  // --help wins over everything else on the line, a line that would be refused included.
  if (line.Help()) {
    printf("%s\n", HelpText(ProgramName(argv[0])).c_str());
    return 0;
  }
  if (!line.error.empty()) {
    fprintf(stderr, "dorvalin: %s\n", line.error.c_str());
    return 2;
  }
  if (line.Has("version")) {
    printf("Dorvalin %s\n", DORVALIN_VERSION_TEXT);
    return 0;
  }
  if (line.Has("undo")) return UndoWithoutWindow(line);
#ifdef DORVALIN_HAVE_WIDGETS
  // Without a display a window cannot open; such a line is refused below rather than aborted.
  if (!NeedsNoWindow(line) && platform::HasDisplay()) return RunWithWindow(argc, argv, line);
#endif
  if (!line.Batch() && !line.Once()) {
    fprintf(stderr, "dorvalin: no display; use --run, --preview or a batch switch (--help)\n");
    return 2;
  }
  return RunWithoutWindow(line);
}

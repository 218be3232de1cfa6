#include "session/command_line.h"

#include <algorithm>
#include <cctype>

#include "core/job_model.h"

namespace dorvalin {

namespace {

const char* const kSwitches[] = {
    "publish", "update", "sync", "refresh", "copy", "copy-replace", "move", "move-replace",
    "rename", "delete", "all", "runall", "previewall", "compareall", "hide", "newer",
    "nodatecheck", "readonly", "noreadonly", "help", "h", "?", "version", "run", "preview",
    "verbose", "progress", "allow-deletions", "undo"};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

bool IsKnownSwitch(const std::string& name) {
  for (const char* known : kSwitches)
    if (name == known) return true;
  return false;
}

}  // namespace

// The whole line is read even after an error, so that --help is found wherever it stands.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool switchesEnded = false;
  for (const std::string& arg : args) {
    if (!switchesEnded && arg == "--") {
      switchesEnded = true;
    } else if (!switchesEnded && arg.size() > 1 && arg[0] == '-') {
      const std::string name = Lower(arg.substr(arg.compare(0, 2, "--") == 0 ? 2 : 1));
      if (IsKnownSwitch(name)) {
        line.switches.insert(name);
      } else if (line.error.empty()) {
        line.error = "unknown switch: " + arg;
      }
    } else if (line.positional.size() < 3) {
      line.positional.push_back(arg);
    } else if (line.error.empty()) {
      line.error = "too many arguments: " + arg + " (a source, a target and an exclude list at most)";
    }
  }
  return line;
}

}  // namespace dorvalin

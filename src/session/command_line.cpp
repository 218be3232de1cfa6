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
    "verbose"};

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

std::string HelpText(const std::string& program) {
  std::string text = program + " [Source] [parameters]\nDorvalin - Command Line Parameters\n\n";
  for (int i = 0; i < kActionCount; ++i) text += std::string("--") + ActionName(i) + "\n";
  text +=
      "--All - Process all selected pairs\n"
      "--RunAll - Process all pairs\n"
      "--PreviewAll - Preview all selected pairs\n"
      "--CompareAll - Process files already updated\n"
      "--Hide - Do not show the program's window when it is running.\n"
      "--Newer - Do not update if the target file is newer than source file\n"
      "--NoDateCheck - Update all files, even if the target file is newer\n"
      "--Run - Run the pair given on the command line once, then end\n"
      "--Preview - Preview the pair given on the command line once, then end\n"
      "--Verbose - Print every report line on standard output";
  return text;
}

}  // namespace dorvalin

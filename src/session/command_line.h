#pragma once
// The command line: the shell has split the words. Positional arguments are the source, target
// and exclude parts; switches are whole words starting with "-" or "--", names without regard to
// case, and "--" ends them.

#include <set>
#include <string>
#include <vector>

namespace dorvalin {

struct CommandLine {
  std::vector<std::string> positional;  // at most three: source, target, exclude
  std::set<std::string> switches;       // lower-case names without their dashes
  std::string error;                    // a one-line message when the line cannot be used
                                        // (--help still counts: it wins over the error)

  bool Has(const std::string& name) const { return switches.count(name) > 0; }
  std::string Part(size_t i) const { return i < positional.size() ? positional[i] : ""; }
  // --all, --runall or --previewall.
  bool Batch() const { return Has("all") || Has("runall") || Has("previewall"); }
  // --run or --preview: the pair the line gives, once.
  bool Once() const { return Has("run") || Has("preview"); }
  bool Help() const { return Has("help") || Has("h") || Has("?"); }
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The help text, lines joined by line feeds; `program` is the executable's name.
std::string HelpText(const std::string& program);

}  // namespace dorvalin

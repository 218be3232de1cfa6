#include "session/log_listing.h"

#include <cstring>

#include "core/report_vocabulary.h"
#include "core/text_helpers.h"

namespace dorvalin {

namespace {

bool Starts(const std::string& line, const char* prefix) {
  return line.compare(0, std::strlen(prefix), prefix) == 0;
}

std::string RootOf(const std::string& line) {
  return UnescapePath(Trim(line.substr(std::strlen(report::kSource))));
}

}  // namespace

bool IsOperationLine(const std::string& line) {
  const size_t colon = line.find(": ");
  if (line.empty() || line[0] == ' ' || colon == std::string::npos || colon == 0) return false;
  const std::string word = line.substr(0, colon);
  for (const char* c : {" ", "\t"})
    if (word.find(c) != std::string::npos) return false;  // "Dorvalin 1.0 - Started at ..."
  static const char* const kNotOperations[] = {"Action", "Source", "Target", "Exclude", "From",
                                               "To", "Than", "Newer", "Error", "Stopped"};
  for (const char* plain : kNotOperations)
    if (word == plain) return false;
  return word.find("Failed") == std::string::npos && word != "NOT";
}

LogListing ReadLogListing(const std::string& text) {
  LogListing listing;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (Starts(line, report::kSource))
      listing.sourcePath = RootOf(line);
    else if (Starts(line, report::kTarget))
      listing.targetPath = RootOf(line);
    const bool operation = IsOperationLine(line);
    listing.lines.push_back(
        {ReportPiece{std::move(line), std::string(), false}, 0, false, operation});
    start = end + 1;
  }
  return listing;
}

}  // namespace dorvalin

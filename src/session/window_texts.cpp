#include "session/window_texts.h"

namespace dorvalin {

namespace {

const char* const kUpdateAndCopy =
    "Update existing files and copy new files from 'Source' to 'Target' path.";

struct Description {
  const char* first;
  const char* second;
};

const Description kDescriptions[] = {
    {kUpdateAndCopy, nullptr},
    {"Update only the files in 'Target' path that exist in 'Source' path.",
     "Do not create new files."},
    {kUpdateAndCopy, "Restore to 'Source' additional files and folders from 'Target' path."},
    {kUpdateAndCopy, "Remove from 'Target' additional files and folders."},
    {"Copy files from 'Source' to 'Target' path.",
     "Rename copied file if the name exists in the 'Target' path."},
    {"Copy files from 'Source' to 'Target' path.", "Replace existing files in 'Target' path."},
    {"Move files from 'Source' to 'Target' path.",
     "Rename moved file if the name exists in the 'Target' path."},
    {"Move files from 'Source' to 'Target' path.", "Replace existing files in 'Target' path."},
    {"Rename files from 'Source' to 'Target' name.", nullptr},
    {"Delete files from 'Source' and 'Target' paths.",
     "Use for clean-up of temporary files or folders."},
};

}  // namespace

std::string GetActionDescription(int action) {
  if (action < 0 || action > 9) return "";
  const Description& d = kDescriptions[action];
  return d.second ? std::string(d.first) + "\n" + d.second : d.first;
}

std::string ElapsedText(int64_t s) {
  if (s <= 60) return std::to_string(s) + " Secs";
  if (s <= 3600) return std::to_string(s / 60) + " Mins " + std::to_string(s % 60) + " Secs";
  return std::to_string(s / 3600) + " Hours " + std::to_string((s % 3600) / 60) + " Mins";
}

}  // namespace dorvalin

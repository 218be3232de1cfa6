#pragma once
// Fixtures shared by the copier, file-action and driver tests: contents of a given size, file
// modes, the trash, the report lines of the operations, and the comparison of a target tree
// with its source.

#include <dirent.h>
#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/recording_host.h"
#include "support/seeded_bytes.h"
#include "support/temp_tree.h"

namespace dorvalin::testing {

inline struct stat StatOf(const std::string& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st;
}
inline unsigned ModeOf(const std::string& path) { return StatOf(path).st_mode & 07777; }

// What the home trash holds: the names in $XDG_DATA_HOME/Trash/files, sorted.
inline std::vector<std::string> TrashedNames() {
  std::vector<std::string> names;
  const std::string folder = std::string(getenv("XDG_DATA_HOME")) + "/Trash/files";
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}
inline std::string TrashPath(const std::string& name) {
  return std::string(getenv("XDG_DATA_HOME")) + "/Trash/files/" + name;
}

// Replaces "{S}" and "{D}" by the two roots.
inline std::string Expand(std::string text, const std::string& s, const std::string& d) {
  for (const auto& [mark, root] : {std::pair{std::string("{S}"), s}, std::pair{std::string("{D}"), d}}) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
      text.replace(at, mark.size(), root), at += root.size();
  }
  return text;
}

// The report lines of the operations: everything but the start line, pair header and summary.
inline std::vector<ReportLine> ActionReports(const TestEngine& t) {
  std::vector<ReportLine> lines;
  for (const ReportLine& line : t.host.reports) {
    if (!line.append || line.kind == ReportKind::Summary ||
        line.Text().rfind("\nAction: ", 0) == 0) {
      continue;
    }
    lines.push_back(line);
  }
  return lines;
}
inline std::vector<std::string> ActionLines(const TestEngine& t) {
  std::vector<std::string> texts;
  for (const ReportLine& line : ActionReports(t)) texts.push_back(line.Text());
  return texts;
}
inline std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}
inline std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "|";
  return all;
}

// Bytes this process has handed to write calls so far (/proc/self/io "wchar"), or -1.
inline int64_t BytesWrittenByProcess() {
  std::ifstream io("/proc/self/io");
  std::string key;
  int64_t value = 0;
  while (io >> key >> value)
    if (key == "wchar:") return value;
  return -1;
}

// Describes a tree for comparing a target with its source: every entry with its kind, and for
// files and links the bytes (or link text), the modification time in whole seconds and, for
// files, the permission bits. Folder bits and times are not the copier's business.
inline std::string SyncedView(const std::string& root) {
  std::ostringstream out;
  for (const std::string& rel : RelativeEntries(root)) {
    const std::string path = root + rel;
    const struct stat st = StatOf(path);
    out << rel;
    if (S_ISREG(st.st_mode)) {
      out << " mode=" << std::oct << (st.st_mode & 07777) << std::dec << " mtime="
          << st.st_mtim.tv_sec << " bytes=" << ReadFile(path).size() << ":"
          << std::hash<std::string>()(ReadFile(path));
    } else if (S_ISLNK(st.st_mode)) {
      char text[4096];
      const ssize_t n = readlink(path.c_str(), text, sizeof text);
      out << " link=" << std::string(text, n > 0 ? size_t(n) : 0) << " mtime=" << st.st_mtim.tv_sec;
    }
    out << "\n";
  }
  return out.str();
}

// Runs `action` from `src` to `dst` as "nobody" in a forked child and returns its action lines,
// joined.
inline std::string ActionLinesAsNobody(int action, const std::string& src, const std::string& dst) {
  return InChild(
      [&] {
        TestEngine t;
        t.job.action = action;
        t.job.source = src;
        t.job.target = dst;
        t.Run();
        return Joined(ActionLines(t));
      },
      /*unprivileged=*/true);
}

}  // namespace dorvalin::testing

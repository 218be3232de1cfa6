#include "engine/case_twins.h"

#include "core/case_fold.h"
#include "core/path_helpers.h"
#include "platform/fs.h"

namespace dorvalin {

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Whether the two paths name one file or folder (links are not followed).
bool SameEntry(const std::string& a, const std::string& b) {
  const platform::FileStatus x = platform::StatEntry(a);
  const platform::FileStatus y = platform::StatEntry(b);
  return x.Exists() && y.Exists() && x.device == y.device && x.inode == y.inode;
}

}  // namespace

std::string CaseTwins::Counterpart(const std::string& entry) {
  while (!m_twinFolders.empty() && !StartsWith(entry, m_twinFolders.back().first))
    m_twinFolders.pop_back();
  if (m_twinFolders.empty()) return m_sourceFolder + entry.substr(m_targetFolder.size());
  const auto& [target, source] = m_twinFolders.back();
  return source + entry.substr(target.size());
}

bool CaseTwins::IsTwin(const std::string& entry, const std::string& counterpart) {
  const std::string name = GetFileName(StripSep(counterpart));
  const std::string sourceParent = GetParentPath(StripSep(counterpart));
  const std::string targetParent = GetParentPath(StripSep(entry));
  const FoldedNames& names = NamesOf(sourceParent);
  const auto range = names.equal_range(CaseFolded(name));
  for (auto it = range.first; it != range.second; ++it) {
    const std::string& sibling = it->second;
    if (sibling == name || !SameEntry(StripSep(entry), targetParent + sibling)) continue;
    if (EndsWithSep(entry)) m_twinFolders.emplace_back(entry, sourceParent + sibling + kSep);
    return true;
  }
  return false;
}

// The walk goes depth first, so the folders asked for are the current one and those above it:
// each is listed once while the walk is below it.
const CaseTwins::FoldedNames& CaseTwins::NamesOf(const std::string& folder) {
  while (!m_listings.empty() && !StartsWith(folder, m_listings.back().first))
    m_listings.pop_back();
  if (!m_listings.empty() && m_listings.back().first == folder) return m_listings.back().second;
  std::vector<platform::DirEntry> entries;
  int error = 0;
  (void)platform::ListFolder(folder, entries, error);  // what can be read is enough
  FoldedNames names;
  for (platform::DirEntry& entry : entries) names.emplace(CaseFolded(entry.name), std::move(entry.name));
  m_listings.emplace_back(folder, std::move(names));
  return m_listings.back().second;
}

}  // namespace dorvalin

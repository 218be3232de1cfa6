#pragma once
// On a target that ignores letter case (vfat, exFAT, a case-folding folder), a source entry
// renamed by case only ("photo.jpg" to "Photo.JPG") still finds its old copy: writing to
// "Photo.JPG" updates "photo.jpg", which keeps its old spelling. The second pass then sees a
// target "photo.jpg" whose source counterpart is missing, yet that entry IS the copy of
// "Photo.JPG" and must be neither removed (Refresh) nor copied back as a duplicate (Sync).

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dorvalin {

class CaseTwins {
 public:
  CaseTwins(const std::string& sourceFolder, const std::string& targetFolder)
      : m_sourceFolder(sourceFolder), m_targetFolder(targetFolder) {}

  // Returns the source path of the target entry `entry` (walked in scan order): the source
  // folder and the entry's relative path, below a folder found to be a twin with the spelling
  // of the source's folder.
  std::string Counterpart(const std::string& entry);

  // For an entry whose `counterpart` is missing: returns whether a source sibling of the
  // counterpart whose name differs from it only in letter case writes to `entry` itself (the
  // target path built from it is the same file or folder). Entries below a twin folder then map
  // to the sibling's folder. Lists each source folder once while the walk is below it.
  bool IsTwin(const std::string& entry, const std::string& counterpart);

 private:
  // Names of one source folder by their case-folded form.
  using FoldedNames = std::unordered_multimap<std::string, std::string>;
  const FoldedNames& NamesOf(const std::string& folder);

  std::string m_sourceFolder, m_targetFolder;
  // Twin folders above the current entry: target folder, source folder (both with separators).
  std::vector<std::pair<std::string, std::string>> m_twinFolders;
  // The listings of the source folders above the current entry, outermost first.
  std::vector<std::pair<std::string, FoldedNames>> m_listings;
};

}  // namespace dorvalin

#pragma once
// The per-user settings file: an INI file of our own format with the sections [Settings] and
// [MRU]. Names match without regard to case; values are plain text after the first "=", with the
// escapes \\ \n \r \s (a blank at either end) and \xHH (a byte that is not UTF-8). Every write
// takes a lock, reads the file afresh, changes only its own keys and replaces the file atomically,
// so two running instances never lose each other's keys and a killed writer leaves no half file.

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace dorvalin {

// The contents of the file in memory: sections and keys by their lower-case names, each keeping
// the spelling it was first written with.
class IniData {
 public:
  // Returns the value, or `fallback` when the key is absent.
  std::string Get(const std::string& section, const std::string& key,
                  const std::string& fallback = "") const;
  bool Has(const std::string& section, const std::string& key) const;
  void Set(const std::string& section, const std::string& key, const std::string& value);
  void Erase(const std::string& section, const std::string& key);
  // Keys of `section` in file order (their written spelling).
  std::vector<std::string> Keys(const std::string& section) const;

  // Reads the text of a file. A value that would hold a NUL byte is taken as empty, and its
  // key is listed in Unreadable().
  static IniData Parse(const std::string& text);
  std::string Serialize() const;
  // "[Section] Key" of every value the last Parse took as empty because it held a NUL.
  const std::vector<std::string>& Unreadable() const { return m_unreadable; }

 private:
  // An erased entry stays as a hole until the next parse, so erasing many keys stays linear.
  struct Entry { std::string key, value; bool erased = false; };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
    std::unordered_map<std::string, size_t> index;  // lower-case key -> position in entries
  };
  Section* Find(const std::string& section);
  const Section* Find(const std::string& section) const;
  std::vector<Section> m_sections;
  std::vector<std::string> m_unreadable;
};

class SettingsStore {
 public:
  // `path` is the settings file; its folder is created on the first write.
  explicit SettingsStore(std::string path);
  // $XDG_CONFIG_HOME/Dorvalin/Dorvalin.conf.
  static std::string DefaultPath();

  const std::string& Path() const { return m_path; }

  // Reads the file afresh (a missing or unreadable file reads as empty).
  void Reload();
  // Reads from what was last loaded or written.
  std::string Get(const std::string& section, const std::string& key,
                  const std::string& fallback = "") const;
  const IniData& Data() const { return m_data; }

  // One locked read-modify-write: `change` edits the freshly read contents, which are then
  // written atomically and kept as the loaded state. Returns false when the file could not be
  // written (the loaded state still shows the change).
  bool Update(const std::function<void(IniData&)>& change);
  bool Set(const std::string& section, const std::string& key, const std::string& value);
  bool Erase(const std::string& section, const std::string& key);

 private:
  std::string m_path;
  IniData m_data;
};

}  // namespace dorvalin

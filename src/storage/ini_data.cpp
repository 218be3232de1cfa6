// The settings file's text format: reading what a person may have written by hand, and writing
// text that reads back byte for byte. Comments and lines that are neither a section header nor
// a key=value pair are read past and not written back; of a key written twice in one section the
// first wins, as with the classic INI readers.

#include <cstdio>

#include "storage/settings_store.h"

namespace dorvalin {

namespace {

std::string Lower(const std::string& text) {
  std::string result = text;
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string TrimBlanks(const std::string& text, size_t begin, size_t end) {
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Returns false when the value would hold a NUL byte (a raw one or "\x00"): no path or text
// can hold one, and a path cut at it may name a folder the user never meant.
bool Unescape(const std::string& text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c != '\\' || i + 1 >= text.size()) {
      out += c;
    } else if (next == '\\' || next == 'n' || next == 'r' || next == 's') {
      out += next == '\\' ? '\\' : next == 'n' ? '\n' : next == 'r' ? '\r' : ' ';
      ++i;
    } else if (next == 'x' && i + 3 < text.size() && HexDigit(text[i + 2]) >= 0 &&
               HexDigit(text[i + 3]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
      i += 3;
    } else {
      out += c;  // any other backslash stands for itself, so typed paths read as written
    }
  }
  return out.find('\0') == std::string::npos;
}

// Returns the length of the valid UTF-8 sequence starting at `i`, or 0 when the byte there does
// not start one (stray continuation, overlong form, surrogate, beyond U+10FFFF, cut short).
size_t Utf8Length(const std::string& s, size_t i) {
  static const unsigned kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  if (b < 0x80) return 1;
  if (b < 0xC2 || b > 0xF4) return 0;
  size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
  if (i + length > s.size()) return 0;
  unsigned code = b & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Names are ours, or typed by a person: a name holding a control byte or a byte that is not
// UTF-8 is garbage and is not kept, so the written file stays plain UTF-8 text.
bool ValidName(const std::string& name, bool isSection) {
  if (name.empty() || IsBlank(name.front()) || IsBlank(name.back())) return false;
  if (!isSection && (name[0] == '[' || name[0] == ';' || name[0] == '#')) return false;
  for (size_t i = 0; i < name.size();) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    size_t length = Utf8Length(name, i);
    if (length == 0 || c < 0x20 || c == 0x7F || c == '=' || (isSection && c == ']')) return false;
    i += length;
  }
  return true;
}

void AppendHex(std::string& out, unsigned char b) {
  char buffer[5];
  std::snprintf(buffer, sizeof buffer, "\\x%02X", b);
  out += buffer;
}

const char* EscapeOf(char c, bool atEnd) {
  switch (c) {
    case '\\':
      return "\\\\";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case ' ':
      return atEnd ? "\\s" : nullptr;
    default:
      return nullptr;
  }
}

std::string Escape(const std::string& value) {
  std::string out;
  out.reserve(value.size() + 8);
  for (size_t i = 0; i < value.size();) {
    char c = value[i];
    bool atEnd = i == 0 || i + 1 == value.size();
    size_t length = Utf8Length(value, i);
    if (const char* escape = EscapeOf(c, atEnd)) {
      out += escape;
    } else if ((c == '\t' && atEnd) || c == '\0' || length == 0) {
      AppendHex(out, static_cast<unsigned char>(c));  // a tab at either end would be trimmed
    } else {
      out.append(value, i, length);
      i += length;
      continue;
    }
    ++i;
  }
  return out;
}

}  // namespace

IniData::Section* IniData::Find(const std::string& section) {
  std::string wanted = Lower(section);
  for (Section& s : m_sections) {
    if (Lower(s.name) == wanted) return &s;
  }
  return nullptr;
}

const IniData::Section* IniData::Find(const std::string& section) const {
  return const_cast<IniData*>(this)->Find(section);
}

std::string IniData::Get(const std::string& section, const std::string& key,
                         const std::string& fallback) const {
  const Section* s = Find(section);
  if (!s) return fallback;
  auto it = s->index.find(Lower(key));
  if (it == s->index.end() || s->entries[it->second].erased) return fallback;
  return s->entries[it->second].value;
}

bool IniData::Has(const std::string& section, const std::string& key) const {
  const Section* s = Find(section);
  if (!s) return false;
  auto it = s->index.find(Lower(key));
  return it != s->index.end() && !s->entries[it->second].erased;
}

void IniData::Set(const std::string& section, const std::string& key, const std::string& value) {
  if (!ValidName(section, true) || !ValidName(key, false)) return;
  Section* s = Find(section);
  if (!s) {
    m_sections.push_back(Section{section, {}, {}});
    s = &m_sections.back();
  }
  auto inserted = s->index.emplace(Lower(key), s->entries.size());
  if (inserted.second) {
    s->entries.push_back(Entry{key, value});
    return;
  }
  Entry& entry = s->entries[inserted.first->second];
  if (entry.erased) entry.key = key;  // a deleted key comes back with its new spelling
  entry.value = value;
  entry.erased = false;
}

void IniData::Erase(const std::string& section, const std::string& key) {
  Section* s = Find(section);
  if (!s) return;
  auto it = s->index.find(Lower(key));
  if (it != s->index.end()) s->entries[it->second].erased = true;
}

std::vector<std::string> IniData::Keys(const std::string& section) const {
  std::vector<std::string> keys;
  if (const Section* s = Find(section)) {
    for (const Entry& e : s->entries) {
      if (!e.erased) keys.push_back(e.key);
    }
  }
  return keys;
}

IniData IniData::Parse(const std::string& text) {
  IniData data;
  std::string section;  // "" until the first sound header: keys there have no home
  std::string value;
  size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t first = start;
    while (first < end && IsBlank(text[first])) ++first;
    if (first < end && text[first] == '[') {
      size_t close = text.find(']', first);
      section = close < end ? TrimBlanks(text, first + 1, close) : "";
      if (!section.empty() && !data.Find(section))
        data.m_sections.push_back(Section{section, {}, {}});
    } else if (first < end && text[first] != ';' && text[first] != '#' && !section.empty()) {
      size_t equals = text.find('=', first);
      if (equals < end) {
        std::string key = TrimBlanks(text, first, equals);
        if (!key.empty() && !data.Has(section, key)) {
          if (Unescape(TrimBlanks(text, equals + 1, end), value)) {
            data.Set(section, key, value);
          } else {
            data.Set(section, key, "");
            data.m_unreadable.push_back("[" + section + "] " + key);
          }
        }
      }
    }
    start = end + 1;
  }
  return data;
}

std::string IniData::Serialize() const {
  std::string out;
  for (const Section& s : m_sections) {
    bool any = false;
    for (const Entry& e : s.entries) any = any || !e.erased;
    if (!any) continue;
    if (!out.empty()) out += '\n';
    out += '[' + s.name + "]\n";
    for (const Entry& e : s.entries) {
      if (!e.erased) out += e.key + '=' + Escape(e.value) + '\n';
    }
  }
  return out;
}

}  // namespace dorvalin

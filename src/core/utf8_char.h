#pragma once
// One character of a byte string: a valid UTF-8 sequence counts as one character, any other byte
// as a character of its own, so a name that is not valid UTF-8 still matches byte for byte.

#include <cstdint>
#include <string>

namespace dorvalin::utf8 {

// Values for bytes that start no valid sequence; above every Unicode code point.
constexpr uint32_t kInvalidBase = 0x110000;

// Returns the length in bytes of the character at `i` (i < text.size()) and its value in `value`.
inline size_t DecodeChar(const std::string& text, size_t i, uint32_t& value) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    value = b0;
    return 1;
  }
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) low = 0xA0;   // no overlong forms
    if (b0 == 0xED) high = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  }
  if (length == 0 || i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) {
    value = kInvalidBase + b0;
    return 1;
  }
  uint32_t cp = b0 & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    const unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      value = kInvalidBase + b0;
      return 1;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  value = cp;
  return length;
}

inline size_t CharLength(const std::string& text, size_t i) {
  uint32_t value;
  return DecodeChar(text, i, value);
}

}  // namespace dorvalin::utf8

#pragma once
// Colours that stay readable: the windows keep the colours the design names (blue links, a navy
// description, grey captions) where they read well, and move them towards the background's
// opposite just far enough where they would not (a dark desktop palette, a grey on grey).

namespace dorvalin {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// The contrast ratio of two colours as the accessibility guidelines define it (1 to 21).
double ContrastRatio(Rgb a, Rgb b);

// The least contrast a caption must have against its background.
constexpr double kReadableContrast = 4.5;

// `wanted` when it has kReadableContrast against `background`; else `alternative` when that
// has it (a dark palette's link colour); else `wanted` mixed towards white on a dark background
// or towards black on a light one, by the least amount that reaches it.
Rgb ReadableOn(Rgb wanted, Rgb background, const Rgb* alternative = nullptr);

}  // namespace dorvalin

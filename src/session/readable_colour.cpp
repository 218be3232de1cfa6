#include "session/readable_colour.h"

#include <cmath>

namespace dorvalin {

namespace {

double Luminance(Rgb c) {
  const auto channel = [](int value) {
    const double v = value / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

Rgb Mix(Rgb from, Rgb to, double t) {
  const auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
  return Rgb{mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b)};
}

}  // namespace

double ContrastRatio(Rgb a, Rgb b) {
  const double la = Luminance(a) + 0.05, lb = Luminance(b) + 0.05;
  return la > lb ? la / lb : lb / la;
}

Rgb ReadableOn(Rgb wanted, Rgb background, const Rgb* alternative) {
  if (ContrastRatio(wanted, background) >= kReadableContrast) return wanted;
  if (alternative && ContrastRatio(*alternative, background) >= kReadableContrast)
    return *alternative;
  const bool dark = Luminance(background) < 0.18;
  const Rgb end = dark ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
  for (int step = 1; step <= 64; ++step) {
    const Rgb candidate = Mix(wanted, end, step / 64.0);
    if (ContrastRatio(candidate, background) >= kReadableContrast) return candidate;
  }
  return end;
}

}  // namespace dorvalin

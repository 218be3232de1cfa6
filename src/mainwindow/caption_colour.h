#pragma once
// The colours the design names, made readable on the desktop's palette: the rule is the
// session's ReadableOn; this only converts Qt's colours (the session draws nothing).

#include <QColor>
#include <QPalette>

#include "session/readable_colour.h"

namespace dorvalin {

// `wanted` on `background`, else `link` (the palette's link colour) when given and readable,
// else `wanted` lightened or darkened just enough.
inline QColor ReadableColour(const QColor& wanted, const QColor& background,
                             const QColor* link = nullptr) {
  const auto rgb = [](const QColor& c) { return Rgb{c.red(), c.green(), c.blue()}; };
  const Rgb alternative = link ? rgb(*link) : Rgb{};
  const Rgb got = ReadableOn(rgb(wanted), rgb(background), link ? &alternative : nullptr);
  return QColor(got.r, got.g, got.b);
}

// The design's blue for a link or a caption on `palette`'s window.
inline QColor LinkBlue(const QPalette& palette, QPalette::ColorRole background = QPalette::Window) {
  const QColor link = palette.color(QPalette::Link);
  return ReadableColour(QColor(0, 0, 255), palette.color(background), &link);
}

}  // namespace dorvalin

#pragma once
// The colours the design names, made readable on the desktop's palette, for both windows: the
// rule is the session's ReadableOn; this only converts Qt's colours (the session draws nothing).

#include <QColor>
#include <QPalette>

namespace dorvalin {

// `wanted` on `background`, else `link` (the palette's link colour) when given and readable,
// else `wanted` lightened or darkened just enough.
QColor ReadableColour(const QColor& wanted, const QColor& background,
                      const QColor* link = nullptr);

// The design's blue for a link or a caption on `palette`'s window.
QColor LinkBlue(const QPalette& palette, QPalette::ColorRole background = QPalette::Window);

}  // namespace dorvalin

#include "widgets/caption_colour.h"

#include "session/readable_colour.h"

namespace dorvalin {

QColor ReadableColour(const QColor& wanted, const QColor& background, const QColor* link) {
  const auto rgb = [](const QColor& c) { return Rgb{c.red(), c.green(), c.blue()}; };
  const Rgb alternative = link ? rgb(*link) : Rgb{};
  const Rgb got = ReadableOn(rgb(wanted), rgb(background), link ? &alternative : nullptr);
  return QColor(got.r, got.g, got.b);
}

QColor LinkBlue(const QPalette& palette, QPalette::ColorRole background) {
  const QColor link = palette.color(QPalette::Link);
  return ReadableColour(QColor(0, 0, 255), palette.color(background), &link);
}

}  // namespace dorvalin

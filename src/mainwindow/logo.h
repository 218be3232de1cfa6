#pragma once
// Dorvalin's logo, painted: two folders joined by a pair of arrows.

#include <QPixmap>

namespace dorvalin {

QPixmap LogoPixmap(int size, qreal devicePixelRatio);

}  // namespace dorvalin

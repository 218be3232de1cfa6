#include "mainwindow/logo.h"

#include <QPainter>
#include <QPainterPath>

namespace dorvalin {

namespace {

void Arrow(QPainter& p, QPointF from, QPointF to, qreal head) {
  p.drawLine(from, to);
  const qreal dir = to.x() > from.x() ? -1 : 1;
  QPainterPath tip;
  tip.moveTo(to);
  tip.lineTo(to.x() + dir * head, to.y() - head * 0.7);
  tip.lineTo(to.x() + dir * head, to.y() + head * 0.7);
  tip.closeSubpath();
  p.fillPath(tip, p.pen().color());
}

}  // namespace

QPixmap LogoPixmap(int size, qreal devicePixelRatio) {
  QPixmap pixmap(QSize(size, size) * devicePixelRatio);
  pixmap.setDevicePixelRatio(devicePixelRatio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 90, 200));
  p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
  p.setBrush(QColor(255, 255, 255));
  p.drawRoundedRect(QRectF(s * 0.10, s * 0.22, s * 0.28, s * 0.56), s * 0.04, s * 0.04);
  p.drawRoundedRect(QRectF(s * 0.62, s * 0.22, s * 0.28, s * 0.56), s * 0.04, s * 0.04);
  QPen pen(QColor(255, 200, 40), s * 0.07);
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  Arrow(p, QPointF(s * 0.40, s * 0.40), QPointF(s * 0.60, s * 0.40), s * 0.08);
  Arrow(p, QPointF(s * 0.60, s * 0.60), QPointF(s * 0.40, s * 0.60), s * 0.08);
  return pixmap;
}

}  // namespace dorvalin

#pragma once
// A one-line label that gives way: when its text does not fit, the middle is elided (the ends of
// a path are what tells it apart) and the tooltip shows the whole text. text() is the whole text.

#include <QLabel>

namespace dorvalin {

class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

  QSize minimumSizeHint() const override;
  // Whether the text is shown elided at the current width.
  bool Elided() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
};

}  // namespace dorvalin

#pragma once
// The list's rows all have the size of the first one (uniform sizes keep 100,000 lines cheap);
// this delegate makes that size wide enough for the widest entry, so the list scrolls sideways
// to the end of every line.

#include <QStyledItemDelegate>

namespace dorvalin {

class WideRowDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void SetMinimumWidth(int width) { m_minimumWidth = width; }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int m_minimumWidth = 0;
};

}  // namespace dorvalin

#include "pairwindow/wide_row_delegate.h"

#include <algorithm>

namespace dorvalin {

QSize WideRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.setWidth(std::max(size.width(), m_minimumWidth));
  return size;
}

}  // namespace dorvalin

#include "pairwindow/wide_row_delegate.h"

#include <QPainter>
#include <algorithm>

#include "widgets/caption_colour.h"

namespace dorvalin {

void WideRowDelegate::SetColumns(Columns columns, std::vector<int> starts) {
  m_columns = std::move(columns);
  m_starts = std::move(starts);
}

QSize WideRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.setWidth(std::max(size.width(), m_minimumWidth));
  return size;
}

void WideRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  const QStringList columns = ColumnsOf(index.row());
  if (columns.isEmpty()) return;
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette& p = option.palette;
  const QColor base = p.color(selected ? QPalette::Highlight : QPalette::Base);
  const QColor text = p.color(selected ? QPalette::HighlightedText : QPalette::Text);
  // Lighter than the entry's own text, and still readable.
  QColor light((text.red() + base.red() * 2) / 3, (text.green() + base.green() * 2) / 3,
               (text.blue() + base.blue() * 2) / 3);
  painter->save();
  painter->setPen(ReadableColour(light, base));
  painter->setFont(option.font);
  for (int i = 0; i < columns.size() && i < int(m_starts.size()); ++i) {
    QRect area = option.rect;
    area.setLeft(option.rect.left() + m_starts[size_t(i)]);
    painter->drawText(area, int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine,
                      columns[i]);
  }
  painter->restore();
}

}  // namespace dorvalin

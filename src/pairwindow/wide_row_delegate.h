#pragma once
// The list's rows all have the size of the first one (uniform sizes keep 100,000 lines cheap);
// this delegate makes that size wide enough for the widest entry, so the list scrolls sideways
// to the end of every line. In the pair list it also draws each pair's target and action in
// columns beside its source, in a lighter colour; the entry itself stays its source.

#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>
#include <vector>

namespace dorvalin {

class WideRowDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The texts drawn beside row `row`'s own, one per column.
  using Columns = std::function<QStringList(int row)>;

  void SetMinimumWidth(int width) { m_minimumWidth = width; }
  // `starts`: where each column begins, from the row's left edge.
  void SetColumns(Columns columns, std::vector<int> starts);
  QStringList ColumnsOf(int row) const { return m_columns ? m_columns(row) : QStringList(); }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  int m_minimumWidth = 0;
  Columns m_columns;
  std::vector<int> m_starts;
};

}  // namespace dorvalin

#include "session/entry_list_model.h"

#include <algorithm>
#include <utility>

namespace dorvalin {

EntryListModel::EntryListModel(QObject* parent) : QAbstractListModel(parent) {}

void EntryListModel::SetEntries(std::vector<Entry> entries) {
  beginResetModel();
  m_entries = std::move(entries);
  m_entries.shrink_to_fit();
  m_tickCount = 0;
  for (Entry& e : m_entries) {
    e.ticked = e.ticked && e.checkable;
    m_tickCount += e.ticked ? 1 : 0;
  }
  endResetModel();
  emit ticksChanged();
}

void EntryListModel::Clear() { SetEntries({}); }

int EntryListModel::AddEntry(Entry entry) {
  const int row = Count();
  entry.ticked = entry.ticked && entry.checkable;
  beginInsertRows(QModelIndex(), row, row);
  m_tickCount += entry.ticked ? 1 : 0;
  m_entries.push_back(std::move(entry));
  endInsertRows();
  if (m_entries.back().ticked) emit ticksChanged();
  return row;
}

int EntryListModel::AddText(const std::string& text, bool ticked, int32_t itemData) {
  return AddEntry(Entry{ReportPiece{text, std::string(), false}, itemData, ticked});
}

void EntryListModel::SetText(int i, const std::string& text) {
  if (i < 0 || i >= Count()) return;
  m_entries[size_t(i)].piece = ReportPiece{text, std::string(), false};
  const QModelIndex at = index(i);
  emit dataChanged(at, at, {Qt::DisplayRole});
}

void EntryListModel::SetTicked(int i, bool ticked) {
  if (i < 0 || i >= Count() || m_entries[size_t(i)].ticked == ticked) return;
  if (!m_entries[size_t(i)].checkable) return;
  m_entries[size_t(i)].ticked = ticked;
  m_tickCount += ticked ? 1 : -1;
  const QModelIndex at = index(i);
  emit dataChanged(at, at, {Qt::CheckStateRole});
  emit ticksChanged();
}

QString EntryListModel::TickCountText() const {
  return QString::number(m_tickCount) + QStringLiteral(" Actions");
}

void EntryListModel::AllTicksChanged() {
  if (!m_entries.empty()) emit dataChanged(index(0), index(Count() - 1), {Qt::CheckStateRole});
  emit ticksChanged();
}

void EntryListModel::SetAllTicks(bool ticked) {
  m_tickCount = 0;
  for (Entry& e : m_entries) {
    e.ticked = ticked && e.checkable;
    m_tickCount += e.ticked ? 1 : 0;
  }
  AllTicksChanged();
}

void EntryListModel::InvertTicks() {
  m_tickCount = 0;
  for (Entry& e : m_entries) {
    e.ticked = !e.ticked && e.checkable;
    m_tickCount += e.ticked ? 1 : 0;
  }
  AllTicksChanged();
}

bool EntryListModel::Exchange(int i, int j) {
  if (i < 0 || j < 0 || i >= Count() || j >= Count() || i == j) return false;
  std::swap(m_entries[size_t(i)], m_entries[size_t(j)]);
  emit dataChanged(index(std::min(i, j)), index(std::max(i, j)));
  return true;
}

void EntryListModel::Remove(int i) {
  if (i < 0 || i >= Count()) return;
  const bool ticked = m_entries[size_t(i)].ticked;
  beginRemoveRows(QModelIndex(), i, i);
  m_entries.erase(m_entries.begin() + i);
  m_tickCount -= ticked ? 1 : 0;
  endRemoveRows();
  if (ticked) emit ticksChanged();
}

int EntryListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : Count();
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= Count()) return QVariant();
  const Entry& e = m_entries[size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(e.piece.Text());
    case Qt::CheckStateRole:
      if (!e.checkable) return QVariant();  // no check box drawn
      return e.ticked ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole:
      return TickCountText();
    case Qt::UserRole:
      return e.itemData;
    default:
      return QVariant();
  }
}

bool EntryListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= Count()) return false;
  SetTicked(index.row(), value.toInt() == Qt::Checked);
  return true;
}

Qt::ItemFlags EntryListModel::flags(const QModelIndex& index) const {
  if (!index.isValid() || index.row() >= Count()) return Qt::NoItemFlags;
  const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  return m_entries[size_t(index.row())].checkable ? flags | Qt::ItemIsUserCheckable : flags;
}

}  // namespace dorvalin

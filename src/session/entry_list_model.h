#pragma once
// The entries of the window's tickable list: pairs (their source text and stored number), the
// pieces of a preview's report lines (each keeping its exact path for the selective run) or the
// lines of the log. A preview or a log may hold 100,000 lines, so an entry is a small value and
// the view asks only for the rows it shows.

#include <QAbstractListModel>
#include <cstdint>
#include <string>
#include <vector>

#include "core/report_line.h"

namespace dorvalin {

class EntryListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  struct Entry {
    ReportPiece piece;     // a plain text (a pair's source, a log line) is a prefix without path
    int32_t itemData = 0;  // pair-list mode: the stored pair number the entry was read from
    bool ticked = false;
    // Whether the entry has a check box: a pair, or an operation of a preview or a log. Headers,
    // continuation lines, blank lines and the summary are plain lines, never ticked or counted.
    bool checkable = true;
  };

  explicit EntryListModel(QObject* parent = nullptr);

  // Replaces every entry at once (one reset, however many there are); an entry without a check
  // box is never ticked.
  void SetEntries(std::vector<Entry> entries);
  void Clear();
  // Appends an entry and returns its position.
  int AddEntry(Entry entry);
  int AddText(const std::string& text, bool ticked, int32_t itemData = 0);

  int Count() const { return int(m_entries.size()); }
  const Entry& At(int i) const { return m_entries[size_t(i)]; }
  // The text the list shows: the prefix and the escaped path.
  std::string Text(int i) const { return m_entries[size_t(i)].piece.Text(); }
  // Replaces the entry's text by a plain text (a pair's new source).
  void SetText(int i, const std::string& text);
  bool Ticked(int i) const { return m_entries[size_t(i)].ticked; }
  void SetTicked(int i, bool ticked);
  int TickCount() const { return m_tickCount; }
  // "3 Actions": the list's tooltip.
  QString TickCountText() const;

  void SetAllTicks(bool ticked);
  void InvertTicks();
  // Exchanges entries i and j whole: text, item data and tick travel together.
  bool Exchange(int i, int j);
  void Remove(int i);

  // QAbstractListModel.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // A tick changed, however it changed (a click, a key, a command).
  void ticksChanged();

 private:
  void AllTicksChanged();
  std::vector<Entry> m_entries;
  int m_tickCount = 0;
};

}  // namespace dorvalin

#pragma once
// The pair-list mode of the window without its widgets: the stored pairs read by FillList, the
// entry details, the edits of a pair's values, the run of the ticked pairs and the write-back
// when the window closes. The window shows it; tests drive it directly.

#include <functional>
#include <map>
#include <string>

#include "session/stored_pairs.h"

namespace dorvalin {

struct Engine;
class EditorModel;
class EntryListModel;

class PairListState {
 public:
  // `entries` is the window's list; `model` the main window's editor, whose selected pair is
  // remembered now (StartPairIndex).
  PairListState(EditorModel& model, EntryListModel& entries);

  // Fills the list from the store: one entry per pair with a source, its item data the stored
  // number, its tick "Select" k. Returns the position of the first entry whose text equals the
  // editor's source (-1 for none). Clears Modified.
  int FillList();
  // Whether FillList made the per-pair values (pair-list mode).
  bool Filled() const { return m_filled; }

  // The values of entry i's pair; nullptr in action-list mode.
  PairValues* ValuesOf(int i);
  const PairValues* ValuesOf(int i) const;

  // The entry details: "Action: Publish", the description and "Target: /t/". False when there
  // is nothing to show (action-list mode, no such entry).
  struct Details {
    std::string action, description, target;
  };
  bool DetailsOf(int i, Details& details) const;

  // Runs (or previews) the ticked pairs as one run; `hide` is called once the run has started.
  void RunTickedPairs(Engine& engine, bool preview, const std::function<void()>& hide);

  // Closing: in pair-list mode the write-back (only when Modified) and the reload of the main
  // window's pairs; then the main window's selected pair: `current`'s pair, else the one
  // selected when the window opened. `ranActions`: a selective run ended the window, and the
  // main window keeps the pair that run left selected.
  void Close(bool previewMode, int current, bool ranActions);

  bool Modified = false;
  int StartPairIndex() const { return m_startPairIndex; }

 private:
  void CloseAndSelect(bool previewMode, int current, bool ranActions);
  void LoadPairIntoModel(int i);
  void WriteBack();

  EditorModel& m_model;
  EntryListModel& m_entries;
  int m_startPairIndex = -1;
  bool m_filled = false;
  bool m_ranPairs = false;  // the window ran its ticked pairs: their result stays on screen
  std::map<int, PairValues> m_values;  // by stored number
  StoredPairs m_loaded;                // as read, for the merge of the write-back
};

}  // namespace dorvalin

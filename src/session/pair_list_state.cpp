#include "session/pair_list_state.h"

#include "core/engine.h"
#include "engine/run_frame.h"
#include "engine/sync_driver.h"
#include "session/editor_model.h"
#include "session/run_settings_loader.h"
#include "session/entry_list_model.h"

namespace dorvalin {

PairListState::PairListState(EditorModel& model, EntryListModel& entries)
    : m_model(model), m_entries(entries), m_startPairIndex(model.SelectedPair()) {}

int PairListState::FillList() {
  StoredPairs stored = ReadStoredPairs(m_model.Store());
  m_loaded = stored;
  m_values = std::move(stored.values);
  std::vector<EntryListModel::Entry> entries;
  entries.reserve(stored.listed.size());
  int current = -1;
  const std::string& editorSource = m_model.FieldText(kSourceField);
  for (StoredPair& pair : stored.listed) {
    if (current < 0 && pair.source == editorSource) current = int(entries.size());
    entries.push_back(
        {ReportPiece{std::move(pair.source), std::string(), false}, pair.number, pair.selected});
  }
  m_entries.SetEntries(std::move(entries));
  m_filled = true;
  Modified = false;
  return current;
}

PairValues* PairListState::ValuesOf(int i) {
  if (!m_filled || i < 0 || i >= m_entries.Count()) return nullptr;
  auto it = m_values.find(m_entries.At(i).itemData);
  return it == m_values.end() ? nullptr : &it->second;
}

const PairValues* PairListState::ValuesOf(int i) const {
  return const_cast<PairListState*>(this)->ValuesOf(i);
}

bool PairListState::DetailsOf(int i, Details& details) const {
  const PairValues* v = ValuesOf(i);
  if (!v) return false;
  const std::string name = ActionName(v->action);
  details.action = name.empty() ? "Action:" : "Action: " + name;
  details.description = v->description;
  details.target = "Target: " + v->target;
  return true;
}

// Puts entry i's pair into the editor as the run reads it: the stored pair when the editor
// has it (its options come along), else as a new pair; then the values shown in this list.
void PairListState::LoadPairIntoModel(int i) {
  static const PairValues kDefaults;
  const PairValues* found = ValuesOf(i);
  const PairValues& v = found ? *found : kDefaults;
  const std::string fields[kFieldCount] = {m_entries.At(i).piece.prefix, v.target, v.exclude,
                                           v.description};
  const int p = GetPairIndex(m_model.Pairs(), fields[kSourceField], fields[kTargetField]);
  if (p >= 0)
    m_model.SelectPair(p);
  else
    m_model.EnterNewPair(fields);
  for (int f = 0; f < kFieldCount; ++f)
    if (m_model.FieldText(f) != fields[f]) m_model.SetFieldTextQuietly(f, fields[f]);
  if (m_model.Action() != v.action) {
    // The pair's own action, not a choice to ask about.
    const bool visible = m_model.WindowVisible();
    m_model.SetWindowVisible(false);
    m_model.SelectAction(v.action);
    m_model.SetWindowVisible(visible);
  }
  m_model.SetUpdateByDate(v.updateNewer != 0);
  m_model.SetReadOnly(v.readOnly != 0);
}

void PairListState::RunTickedPairs(Engine& engine, bool preview,
                                   const std::function<void()>& hide) {
  m_ranPairs = true;
  LoadRunSettings(engine, m_model.Store());
  const RunFrame frame(engine, preview);
  if (!frame.Started()) return;
  if (hide) hide();
  const int count = m_entries.Count();
  int done = 0;
  for (int i = 0; m_entries.TickCount() > 0 && i < count && i < m_entries.Count(); ++i) {
    if (engine.stop.Requested()) break;
    if (!m_entries.Ticked(i)) continue;
    ++done;
    LoadPairIntoModel(i);
    m_model.SetPairLabel("Pair: " + std::to_string(done) + " of " +
                         std::to_string(m_entries.TickCount()));
    DoSyncFiles(engine);
  }
}

void PairListState::WriteBack() {
  std::vector<PairRow> rows;
  rows.reserve(size_t(m_entries.Count()));
  for (int i = 0; i < m_entries.Count(); ++i)
    rows.push_back({m_entries.At(i).piece.prefix, m_entries.Ticked(i), ValuesOf(i),
                    m_entries.At(i).itemData});
  (void)WriteBackPairs(m_model.Store(), m_loaded, rows);
  m_model.DontClearLabels = true;
  m_model.Load();
  m_model.DontClearLabels = false;
}

void PairListState::Close(bool previewMode, int current, bool ranActions) {
  const bool keep = m_model.KeepProgress;
  m_model.KeepProgress = keep || m_ranPairs;
  CloseAndSelect(previewMode, current, ranActions);
  m_model.KeepProgress = keep;
}

void PairListState::CloseAndSelect(bool previewMode, int current, bool ranActions) {
  int select = m_startPairIndex;
  if (!previewMode) {
    if (m_filled && Modified) WriteBack();
    const PairValues* v = ValuesOf(current);
    if (v) {
      const int p = GetPairIndex(m_model.Pairs(), m_entries.At(current).piece.prefix, v->target);
      if (p >= 0) select = p;
    }
  } else if (ranActions) {
    return;
  }
  // Selecting the pair shown already would only clear the progress display.
  if (select >= 0 && select != m_model.SelectedPair()) m_model.SelectPair(select);
}

}  // namespace dorvalin

#include "session/editor_model.h"

#include "core/path_helpers.h"
#include "core/text_helpers.h"
#include "storage/pair_merge.h"

namespace dorvalin {

namespace {

std::string Number(int value) { return std::to_string(value); }

}  // namespace

EditorModel::EditorModel(SettingsStore& store) : m_store(store) {}

void EditorModel::Load() {
  LoadedState state = LoadList(m_store);
  m_pairs = std::move(state.pairs);
  m_extendedMode = state.extendedMode;
  m_selected = m_currentPair = -1;
  m_view->ListsChanged();
  if (state.found >= 0) return SelectPair(state.found);
  DontClearLabels = true;
  for (int i = 0; i < kFieldCount; ++i) m_fields[i] = state.fields[i];
  DontClearLabels = false;
  m_view->FieldsChanged();
  SelectAction(state.action);
  m_updateByDate = state.updateByDate;
  m_readOnly = state.readOnly;
  m_noDateCompare = state.noDateCompare;
  m_view->OptionsChanged();
}

void EditorModel::SaveOnShutdown() {
  m_store.Update([&](IniData& data) {
    data.Set("Settings", "Action", Number(m_action));
    data.Set("Settings", "UpdateByDate", m_updateByDate ? "1" : "0");
    data.Set("Settings", "ReadOnly", m_readOnly ? "1" : "0");
    data.Set("Settings", "NoDateCompare", m_noDateCompare ? "1" : "0");
  });
  SavePairs();
}

void EditorModel::SavePairs() { dorvalin::SavePairs(m_store, m_pairs, m_fields); }

void EditorModel::SetPairLabel(const std::string& text) {
  m_pairLabel = text;
  m_view->PairLabelChanged();
}

void EditorModel::ShowPairNumber(int p) {
  SetPairLabel("Pair: " + Number(p + 1) + " of " + Number(int(m_pairs.size())));
}

void EditorModel::SelectPair(int p) {
  if (p < 0 || p >= int(m_pairs.size())) return;
  if (!KeepProgress) m_view->ClearProgress();
  m_selected = m_currentPair = p;
  const PairEntry& pair = m_pairs[size_t(p)];
  DontClearLabels = true;
  for (int i = 0; i < kFieldCount; ++i) m_fields[i] = pair.fields[i];
  DontClearLabels = false;
  m_view->FieldsChanged();
  SelectAction(pair.action);
  // Options of a pair not stored under its position yet are its defaults.
  const int number = StoredNumber(p);
  m_updateByDate = number > 0 ? ReadUpdateNewer(m_store, number) : true;
  m_readOnly = number > 0 ? ReadPairReadOnly(m_store, number) : false;
  m_view->OptionsChanged();
  ShowPairNumber(p);
}

void EditorModel::EnterNewPair(const std::string fields[kFieldCount]) {
  for (int i = 0; i < kFieldCount; ++i) m_fields[i] = fields[i];
  m_selected = m_currentPair = -1;
  m_view->FieldsChanged();
  SetPairLabel("New Pair");
}

int EditorModel::StoredNumber(int p) const {
  if (p < 0 || p >= int(m_pairs.size())) return 0;
  // Where the store, as this instance last read or wrote it, holds the pair: another instance's
  // save may have renumbered the list since this one stored it.
  const PairEntry& pair = m_pairs[size_t(p)];
  return StoredNumberOf(m_store.Data(), pair.Source(), pair.Target(), pair.storedNumber);
}

void EditorModel::SetFieldTextQuietly(int field, const std::string& text) {
  m_fields[field] = text;
  m_view->FieldsChanged();
}

void EditorModel::FollowStoredPair(int field) {
  if (m_currentPair < 0 || m_currentPair >= int(m_pairs.size())) return;
  m_pairs[size_t(m_currentPair)].fields[field] = m_fields[field];
  m_view->ListsChanged();
}

void EditorModel::SetFieldText(int field, const std::string& text) {
  if (m_fields[field] == text) return;
  m_fields[field] = text;
  m_view->FieldsChanged();
  if (DontClearLabels) return;
  if (field == kExcludeField || field == kDescriptionField) return FollowStoredPair(field);
  m_view->ClearProgress();
  const int p = GetPairIndex(m_pairs, Source(), Target());
  if (p < 0) {
    // A typed pair that is not stored selects no entry of the list, so options clicked now are
    // stored with no other pair.
    m_selected = m_currentPair = -1;
    SetPairLabel("New Pair");
    // A new pair gets the description proposed from its source; a stored pair keeps its own.
    SetFieldTextQuietly(kDescriptionField, ProposedDescription());
  } else if (p != m_currentPair) {
    SelectPair(p);
  }
}

std::string EditorModel::ProposedDescription() const {
  return MakeDescription(ActionName(m_action), Source());
}

void EditorModel::SelectAction(int action) {
  m_action = action;
  const int p = m_selected;
  if (p >= 0 && p < int(m_pairs.size()) && m_windowVisible) {
    PairEntry& pair = m_pairs[size_t(p)];
    if (pair.action != action && m_view->AskUpdateDefaultAction(pair.action, action))
      pair.action = action;
  }
  m_view->ActionChanged();
}

void EditorModel::SetUpdateByDate(bool value) {
  if (m_updateByDate == value) return;
  m_updateByDate = value;
  m_view->OptionsChanged();
  SavePairOptions(m_selected);
}

void EditorModel::SetReadOnly(bool value) {
  if (m_readOnly == value) return;
  m_readOnly = value;
  m_view->OptionsChanged();
  SavePairOptions(m_selected);
}

void EditorModel::SetNoDateCompare(bool value) {
  m_noDateCompare = value;
  m_view->OptionsChanged();
}

int EditorModel::AddPairIfNew(const std::string& source, const std::string& target,
                              const std::string& exclude, const std::string& description) {
  int p = GetPairIndex(m_pairs, source, target);
  if (p < 0) {
    PairEntry pair;
    pair.fields[kSourceField] = source;
    pair.fields[kTargetField] = target;
    pair.fields[kExcludeField] = exclude;
    pair.fields[kDescriptionField] = description;
    m_pairs.insert(m_pairs.begin(), pair);
    if (m_selected >= 0) ++m_selected;
    if (m_currentPair >= 0) ++m_currentPair;
    // Stored at once at the top of the file's list; the pairs there keep their ticks and options.
    StorePairList(m_store, m_pairs);
    m_view->ListsChanged();
    p = 0;
  }
  SavePairOptions(p);
  return p;
}

void EditorModel::SavePairOptions(int index) {
  if (index < 0 || index >= int(m_pairs.size())) return;
  PairEntry& pair = m_pairs[size_t(index)];
  pair.action = m_action;
  // A pair that is not in the file (new, or deleted meanwhile by another instance) is stored
  // first, at the top: the pair in hand is the one the user works with.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!pair.known || pair.storedNumber <= 0) {
      pair.known = false;
      StorePairList(m_store, m_pairs);
    }
    if (SavePairOptionValues(m_store, pair.Source(), pair.Target(), m_updateByDate, m_readOnly))
      break;
    pair.storedNumber = 0;
  }
  pair.fields[kExcludeField] = m_fields[kExcludeField];
  pair.fields[kDescriptionField] = m_fields[kDescriptionField];
  m_view->ListsChanged();
}

}  // namespace dorvalin

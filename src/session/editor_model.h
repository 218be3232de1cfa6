#pragma once
// The main window's editor state without widgets: the pair list, the four field texts, the
// current pair, the action and the options, with the rules of loading and editing a pair. The Qt
// window shows it and forwards input to it; a run without a window selects and loads pairs with
// the very same code. It is also the engine's current job.

#include <string>

#include "core/job_model.h"
#include "storage/pair_store.h"
#include "storage/settings_store.h"

namespace dorvalin {

// What the window does when the model changes; every method has a do-nothing default, so the
// console host and tests need implement none.
class EditorView {
 public:
  virtual ~EditorView() = default;
  virtual void FieldsChanged() {}
  virtual void ListsChanged() {}
  virtual void ActionChanged() {}
  virtual void OptionsChanged() {}
  virtual void PairLabelChanged() {}
  virtual void ClearProgress() {}
  // The question "Do you want to update the default action for current pair?"; only asked while
  // the window is visible. Returns true for Yes.
  virtual bool AskUpdateDefaultAction(int current, int chosen) {
    (void)current, (void)chosen;
    return false;
  }
};

class EditorModel : public CurrentJob {
 public:
  explicit EditorModel(SettingsStore& store);

  void SetView(EditorView* view) { m_view = view ? view : &m_noView; }
  SettingsStore& Store() { return m_store; }

  // Fills the pair list from the store and selects the last edited pair, or restores the last
  // texts and options.
  void Load();
  // Shut-down: the four options to [Settings], then the pair list and the field texts.
  void SaveOnShutdown();
  // Writes the pair list and the field texts.
  void SavePairs();

  // Loading a pair: the Source list selects position p (its texts, action and per-pair options).
  void SelectPair(int p);
  // A field's text changed (typed, browsed, pasted): the pair lookup and the follow rules.
  void SetFieldText(int field, const std::string& text);
  // Puts a pair that is not stored into the editor ("New Pair"), without any lookup.
  void EnterNewPair(const std::string fields[kFieldCount]);
  // Sets a field's text without any edit rule (a completed path goes through SetFieldText).
  void SetFieldTextQuietly(int field, const std::string& text);
  // The action list chose `action`.
  void SelectAction(int action);
  void SetUpdateByDate(bool value);
  void SetReadOnly(bool value);
  void SetNoDateCompare(bool value);
  // The description proposed from the source: the action's name and the source's last name.
  std::string ProposedDescription() const;

  // Stores the editor's pair at the top of the list unless it is stored already; stores its
  // options. Returns its position.
  int AddPairIfNew(const std::string& source, const std::string& target,
                   const std::string& exclude, const std::string& description);
  // Stores the current action and both per-pair options with the pair at `index` (>= 0).
  void SavePairOptions(int index);

  // The Source list's selected position (-1: none).
  int SelectedPair() const { return m_selected; }
  // The number pair p is stored under (0 when it is not stored yet).
  int StoredNumber(int p) const;
  int CurrentPair() const { return m_currentPair; }
  const PairList& Pairs() const { return m_pairs; }
  PairList& MutablePairs() { return m_pairs; }
  // "Pair: 2 of 5", "New Pair", or "" before any pair was shown.
  const std::string& PairLabel() const { return m_pairLabel; }
  void SetPairLabel(const std::string& text);
  const std::string& FieldText(int field) const { return m_fields[field]; }
  bool WindowVisible() const { return m_windowVisible; }
  void SetWindowVisible(bool visible) { m_windowVisible = visible; }
  bool DontClearLabels = false;
  // While true, loading a pair leaves the progress display as it is: the result of a run stays
  // until the user changes the pair by hand or starts another run.
  bool KeepProgress = false;

  // CurrentJob.
  std::string Source() const override { return m_fields[kSourceField]; }
  std::string Target() const override { return m_fields[kTargetField]; }
  std::string Exclude() const override { return m_fields[kExcludeField]; }
  std::string Description() const override { return m_fields[kDescriptionField]; }
  int Action() const override { return m_action; }
  bool UpdateByDate() const override { return m_updateByDate; }
  bool ReadOnly() const override { return m_readOnly; }
  bool NoDateCompare() const override { return m_noDateCompare; }
  bool ExtendedMode() const { return m_extendedMode; }

 private:
  void ShowPairNumber(int p);
  void FollowStoredPair(int field);

  SettingsStore& m_store;
  EditorView m_noView;
  EditorView* m_view = &m_noView;
  PairList m_pairs;
  std::string m_fields[kFieldCount];
  int m_selected = -1;
  int m_currentPair = -1;
  int m_action = 0;
  bool m_updateByDate = true;
  bool m_readOnly = false;
  bool m_noDateCompare = false;
  bool m_extendedMode = true;
  bool m_windowVisible = false;
  std::string m_pairLabel;
};

}  // namespace dorvalin

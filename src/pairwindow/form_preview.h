#pragma once
// The window formPreview: one modal window with a tickable list, in two modes. Pair-list mode
// ("File & Folders Pairs") lists the stored pairs for ticking, editing, reordering, deleting and
// running; action-list mode lists report lines: the planned operations of a preview ("Preview
// Actions"), whose ticked entries it carries out, or the action log ("Dorvalin Log").

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "core/report_line.h"
#include "session/pair_windows.h"

namespace dorvalin {

struct Engine;
class EditorModel;
class EntryListModel;
struct LogListing;

class FormPreview : public QDialog {
  Q_OBJECT

 public:
  // `engine`'s current job is `model`; `owner` is the main window.
  FormPreview(QWidget* owner, EditorModel& model, Engine& engine);
  ~FormPreview() override;

  // Pair-list mode: fills the list from the stored pairs. The caller then shows it with exec();
  // closing writes the pairs back when they changed and reloads the main window's pair list.
  void FillList();
  // Action-list mode after a preview: shows `entries` under "Preview Actions", modally. "&Run All"
  // carries out the ticked operations as a real run and closes the window.
  void ShowPreviewActions(std::vector<PreviewEntry> entries);
  // Action-list mode for the log viewer: the log's lines under "Dorvalin Log", without a Run
  // button, modally.
  void ShowLog(LogListing listing);

  // The window's state, for its callers and tests.
  bool PreviewMode() const;
  bool Modified() const;
  const std::string& SourcePath() const;
  const std::string& TargetPath() const;
  EntryListModel& Entries();
  // The current (highlighted) entry, -1 for none.
  int CurrentEntry() const;
  void SetCurrentEntry(int i);

  // The commands, as the button, the keys, the double-click and the context menu call them.
  // `modifiers` are those of the event that started the command.
  void RunClicked(Qt::KeyboardModifiers modifiers);
  // Returns whether the key is swallowed (the list does not see it).
  bool KeyDown(int key, Qt::KeyboardModifiers modifiers);
  void DoubleClicked(Qt::KeyboardModifiers modifiers);
  // Sets the context menu's items and check marks for the current entry and pops it up.
  void PopUpMenu(const QPoint& globalPosition);
  void OptionClicked(int index);
  void SourceClicked(int index);
  void TargetClicked(int index);
  void ActionClicked(int index);

 protected:
  // Closing, however it happens: the write-back of the pair list and the main window's pair.
  void done(int result) override;

 private:
  struct Impl;
  Impl* m_impl;

  void BuildWindow();
  void BuildMenu();
  void ConnectList();
  bool ListEvent(QObject* watched, QEvent* event);
  void ShowDetails();
  void UndoThisRun();
  void UpdateRowWidth();
  int SetPairColumns(int sourceWidth);
  void FitToEntries();
  void MoveCurrent(int delta);
  void DeleteCurrent();
  std::string SourcePathOf(int i) const;
  std::string TargetPathOf(int i) const;
  void Browse(bool source, bool folder, int i, const std::string& start);
};

// Shows the action log: an information box when there is none, the desktop's program for a log
// of 64,000 bytes or more, else the list in a FormPreview titled "Dorvalin Log".
void ViewLog(QWidget* owner, EditorModel& model, Engine& engine);

// The pair list, the preview list and the log viewer of the main window `owner`.
std::unique_ptr<PairWindows> MakePairWindows(QWidget* owner, EditorModel& model, Engine& engine);

}  // namespace dorvalin

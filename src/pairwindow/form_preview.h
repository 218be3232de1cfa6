#pragma once
// The window formPreview: one modal window with a tickable list, in two modes. Pair-list mode
// ("File & Folders Pairs") lists the stored pairs for ticking, editing, reordering, deleting and
// running; action-list mode lists report lines: the planned operations of a preview ("Preview
// Actions"), whose ticked entries it carries out, or the action log ("Dorvalin Log").

#include <QDialog>
#include <vector>

#include "engine/report_line.h"

namespace dorvalin {

struct Engine;
class EditorModel;

// One entry of a preview list: the piece of a report line (its exact path kept) and its tick.
struct PreviewEntry {
  ReportPiece piece;
  bool ticked = false;
};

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

 private:
  struct Impl;
  Impl* m_impl;
};

// Shows the action log: an information box when there is none, the desktop's program for a log
// of 64,000 bytes or more, else the list in a FormPreview titled "Dorvalin Log".
void ViewLog(QWidget* owner, EditorModel& model, Engine& engine);

}  // namespace dorvalin

#pragma once
// The state and controls of FormPreview, shared by its source files (not for other users).

#include <string>

#include "session/entry_list_model.h"
#include "pairwindow/form_preview.h"
#include "session/pair_list_state.h"

class QAction;
class QLabel;
class QListView;
class QMenu;
class QPushButton;

namespace dorvalin {

class ElidedLabel;
class WideRowDelegate;

// Items of the "&Change Action" submenu: the ten actions, a separator, the two options.
constexpr int kActionItems = 13;
constexpr int kUpdateNewerItem = 11;
constexpr int kReadOnlyItem = 12;
// Items of the context menu (mnuOption) by index; the separators have their own indexes.
constexpr int kOptionItems = 13;

struct FormPreview::Impl {
  Impl(EditorModel& model, Engine& engine) : model(model), engine(engine), pairs(model, entries) {}

  EditorModel& model;
  Engine& engine;
  EntryListModel entries;
  PairListState pairs;
  bool previewMode = false;
  std::string sourcePath, targetPath;
  bool unloaded = false;
  bool ranActions = false;
  bool logMode = false;  // the log viewer: its button takes the last run back
  int widestText = 0;  // pixels, for the list's sideways extent

  QLabel* lblTitle = nullptr;
  ElidedLabel* lblDescription = nullptr;
  QListView* lstFiles = nullptr;
  WideRowDelegate* delegate = nullptr;
  QLabel* lblAction = nullptr;
  ElidedLabel* lblTarget = nullptr;
  QLabel* lblCredits = nullptr;
  QPushButton* btnRun = nullptr;
  QPushButton* btnClose = nullptr;

  QMenu* mnuMain = nullptr;
  QAction* mnuOption[kOptionItems] = {};
  QAction* mnuAction[kActionItems] = {};
  // The check marks set when the menu last popped up with an entry current.
  bool actionChecked[kActionItems] = {};
};

}  // namespace dorvalin

#pragma once
// What the main window's tests share: a window over the test's own settings file, its controls
// found by their tooltips and captions (to click on and to read, never to send keys to), and a
// way to answer the modal windows it opens.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

#include "core/engine.h"
#include "mainwindow/form_sync.h"
#include "mainwindow/progress_panel.h"
#include "pairwindow/form_preview.h"
#include "session/editor_model.h"
#include "storage/settings_store.h"
#include "support/temp_tree.h"
#include "support/window_input.h"

namespace dorvalin::testing {

// The field (a list or a line) whose tooltip starts with `tip`.
inline QWidget* FieldWidget(QWidget& w, const char* tip) {
  for (QWidget* child : w.findChildren<QWidget*>())
    if ((qobject_cast<QComboBox*>(child) || qobject_cast<QLineEdit*>(child)) &&
        child->toolTip().startsWith(tip))
      return child;
  return nullptr;
}

// The line that shows the field's text.
inline QLineEdit* FieldLine(QWidget& w, const char* tip) {
  QWidget* field = FieldWidget(w, tip);
  if (auto* box = qobject_cast<QComboBox*>(field)) return box->lineEdit();
  return qobject_cast<QLineEdit*>(field);
}

inline const char* const kSourceTip = "Enter Source";
inline const char* const kTargetTip = "Enter Target";
inline const char* const kExcludeTip = "Enter exclude";
inline const char* const kDescriptionTip = "Enter description";

template <class T>
T* Captioned(QWidget& w, const QString& text) {
  for (T* child : w.findChildren<T*>())
    if (child->text() == text) return child;
  return nullptr;
}

// Runs `act` on the next visible top-level widget of type T other than `except` (polling,
// since exec() blocks); after about two seconds it closes whatever modal window is up, so a
// test that opened another fails instead of hanging.
template <class T>
void OnNextWindow(std::function<void(T*)> act, int tries = 400) {
  QTimer::singleShot(5, [act, tries] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* window = qobject_cast<T*>(modal); window && window->isVisible()) return act(window);
    if (tries > 0) return OnNextWindow<T>(act, tries - 1);
    if (modal) modal->close();
  });
}

// The window over a settings file of the test's own.
struct WindowFixture {
  explicit WindowFixture(const std::string& settings) {
    WriteFile(SettingsStore::DefaultPath(), settings);
    store = std::make_unique<SettingsStore>(SettingsStore::DefaultPath());
    model = std::make_unique<EditorModel>(*store);
    model->Load();
    window = std::make_unique<FormSync>(*model);
    window->SetPairWindows(MakePairWindows(window.get(), *model, window->SyncEngine()));
    active = ShowActive(*window);
  }
  ~WindowFixture() {
    window.reset();
    model.reset();
  }

  std::unique_ptr<SettingsStore> store;
  std::unique_ptr<EditorModel> model;
  std::unique_ptr<FormSync> window;
  bool active = false;
};

inline std::string StoreText(const std::string& mru) { return "[MRU]\n" + mru; }

// Clicks into a field and types `text` over what it held.
inline void TypeInto(QWidget& w, const char* tip, const std::string& text) {
  ClickOn(FieldWidget(w, tip));
  PressKey(Qt::Key_A, Qt::ControlModifier);
  TypeText(QString::fromStdString(text));
}

}  // namespace dorvalin::testing

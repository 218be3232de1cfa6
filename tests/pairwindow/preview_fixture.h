#pragma once
// What the pair window's tests share: an editor model over the test's own settings file, an
// engine whose run host collects the preview entries and shows them in a FormPreview (as the
// main window does), and a way to act on a modal window once it is up.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/run_host.h"
#include "session/batch_runner.h"
#include "session/editor_model.h"
#include "session/entry_list_model.h"
#include "pairwindow/form_preview.h"
#include "core/action_log.h"
#include "storage/settings_store.h"
#include "support/recording_host.h"
#include "support/temp_tree.h"

namespace dorvalin::testing {

// Runs `act` on the next modal widget once it is shown (polling, since exec() blocks).
inline void OnNextModal(std::function<void(QWidget*)> act, int tries = 400) {
  QTimer::singleShot(5, [act, tries] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible()) return act(modal);
    if (tries > 0) OnNextModal(act, tries - 1);
  });
}

// Answers the next message box with `button`, keeping its text in `text` when given.
inline void AnswerNextBox(QMessageBox::StandardButton button, QString* text = nullptr) {
  OnNextModal([button, text](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box) return;
    if (text) *text = box->text();
    box->button(button)->click();
  });
}

// The main window's part of a run, without the main window.
class PreviewHost : public RunHost {
 public:
  PreviewHost(EditorModel& model) : m_model(model) {}
  void Attach(Engine& engine) { m_engine = &engine; }

  // Called with the preview window once it is shown; it must close it (or run it).
  std::function<void(FormPreview&)> onPreview;
  std::vector<dorvalin::PreviewEntry> lastPreview;
  int previewsShown = 0;

  void Yield() override { QCoreApplication::processEvents(); }
  void EnableControls(bool) override {}
  void ClearProgress() override {}
  void StartElapsedTimer() override {}
  void StopElapsedTimer() override {}
  void SetRunCaption(const std::string&) override {}
  void ShowWarning(const std::string& message) override { warnings.push_back(message); }
  void FocusSource() override {}
  void CreatePreviewList() override { m_entries.clear(); }
  void AddPreviewEntry(const ReportPiece& piece, bool ticked) override {
    m_entries.push_back(dorvalin::PreviewEntry{piece, ticked});
  }
  void ShowPreviewList() override {
    ++previewsShown;
    lastPreview = m_entries;
    FormPreview window(nullptr, m_model, *m_engine);
    std::function<void(FormPreview&)> act = onPreview;
    OnNextModal([&window, act](QWidget* shown) {
      if (shown != &window) return;
      if (act) act(window);
      if (window.isVisible()) window.reject();
    });
    window.ShowPreviewActions(std::move(m_entries));
    m_entries.clear();
  }
  int AddPairIfNew(const std::string& s, const std::string& t, const std::string& x,
                   const std::string& d) override {
    return m_model.AddPairIfNew(s, t, x, d);
  }

  std::vector<std::string> warnings;

 private:
  EditorModel& m_model;
  Engine* m_engine = nullptr;
  std::vector<dorvalin::PreviewEntry> m_entries;
};

// A settings file with `settings`, a model loaded from it, and an engine over the model.
struct PreviewFixture {
  explicit PreviewFixture(const std::string& settings = "") {
    WriteFile(SettingsStore::DefaultPath(), settings);
    store = std::make_unique<SettingsStore>(SettingsStore::DefaultPath());
    model = std::make_unique<EditorModel>(*store);
    host = std::make_unique<PreviewHost>(*model);
    engine = std::make_unique<Engine>(*model, display, *host);
    host->Attach(*engine);
    engine->log.SetPath(DefaultLogPath());
    engine->title = "Dorvalin 1.0";
    model->Load();
  }

  // Puts a pair into the editor as typed.
  void Type(const std::string& source, const std::string& target, int action) {
    model->SelectAction(action);
    model->SetFieldText(kSourceField, source);
    model->SetFieldText(kTargetField, target);
  }
  void Preview() { RunCurrentPair(*engine, *model, true); }
  std::string Log() const { return ReadFile(engine->log.Path()); }

  std::unique_ptr<SettingsStore> store;
  std::unique_ptr<EditorModel> model;
  RecordingDisplay display;
  std::unique_ptr<PreviewHost> host;
  std::unique_ptr<Engine> engine;
};

// The texts of a list's entries, as shown.
inline std::vector<std::string> Texts(const EntryListModel& entries) {
  std::vector<std::string> texts;
  for (int i = 0; i < entries.Count(); ++i) texts.push_back(entries.Text(i));
  return texts;
}

// The first entry whose shown text is `text`, or -1.
inline int Find(const EntryListModel& entries, const std::string& text) {
  for (int i = 0; i < entries.Count(); ++i)
    if (entries.Text(i) == text) return i;
  return -1;
}

}  // namespace dorvalin::testing

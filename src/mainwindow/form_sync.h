#pragma once
// The main window formSync: the pair editor, the action and option controls, the progress area
// and the run buttons. It shows the widget-free EditorModel and forwards input to it, and it is
// the engine's run host; the engine itself never sees a widget.

#include <QWidget>
#include <memory>
#include <vector>

#include "core/engine.h"
#include "core/run_host.h"
#include "session/editor_model.h"
#include "session/pair_windows.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

namespace dorvalin {

class ProgressPanel;

class FormSync : public QWidget, public RunHost, public EditorView {
  Q_OBJECT

 public:
  explicit FormSync(EditorModel& model, QWidget* parent = nullptr);
  ~FormSync() override;

  EditorModel& Model() { return m_model; }
  Engine& SyncEngine() { return *m_engine; }
  // The pair list, preview list and log viewer this window opens (none until set).
  void SetPairWindows(std::unique_ptr<PairWindows> windows) { m_pairWindows = std::move(windows); }
  ProgressPanel& Progress() { return *m_progress; }
  bool Running() const { return m_running; }

  // The buttons' handlers, also for tests and the command line.
  void RunClicked();
  void PreviewClicked();
  void RunSelectedPairs(bool preview, bool allPairs);
  void ShowPairList();
  void ToggleCompareAll();
  void SetCompareAll(bool on) { m_engine->state.CompareAll = on; }

  // RunHost.
  void Yield() override;
  void EnableControls(bool enabled) override;
  void ClearProgress() override;
  void StartElapsedTimer() override;
  void StopElapsedTimer() override;
  void SetRunCaption(const std::string& caption) override;
  void ShowWarning(const std::string& message) override;
  bool AskDeletions(const std::string& question) override;
  void AddPreviewWarning(const std::string& text) override;
  void FocusSource() override;
  void CreatePreviewList() override;
  void AddPreviewEntry(const ReportPiece& piece, bool ticked) override;
  void ShowPreviewList() override;
  int AddPairIfNew(const std::string& source, const std::string& target,
                   const std::string& exclude, const std::string& description) override;

  // EditorView.
  void FieldsChanged() override;
  void ListsChanged() override;
  void ActionChanged() override;
  void OptionsChanged() override;
  void PairLabelChanged() override;
  bool AskUpdateDefaultAction(int current, int chosen) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildWindow();
  QWidget* BuildTitleBand();
  QWidget* BuildEditor();
  QWidget* BuildActionBox();
  QWidget* BuildButtons();
  void BuildShortcuts();
  void SetTabOrder();
  void ConnectEditor();
  void ConnectActions();

  int FieldOf(const QObject* watched) const;
  void FieldEdited(int field, const QString& text);
  bool FieldKey(int field, QKeyEvent* key);
  void FieldKeyReleased(int field, QKeyEvent* key);
  bool SearchLists(int field, int key);
  void BrowseFolder(int field);
  void BrowseFile(int field);
  void OpenFieldFolder(int field);
  void SaveCurrentPair();
  void StepPair(int delta);
  void ElapsedTick();
  void RunOnce(bool preview);
  void ViewLog();
  QLineEdit* FieldEdit(int field) const;
  void SetFieldWidgetText(int field, const std::string& text);

  EditorModel& m_model;
  std::unique_ptr<Engine> m_engine;
  std::unique_ptr<PairWindows> m_pairWindows;
  ProgressPanel* m_progress = nullptr;
  QComboBox* m_source = nullptr;       // cmbFile(0)
  QLineEdit* m_target = nullptr;       // cmbFile(1)
  QLineEdit* m_exclude = nullptr;      // cmbFile(2)
  QComboBox* m_description = nullptr;  // cmbFile(3)
  QLabel* m_fileLabels[2] = {};        // lblFile(0), lblFile(1)
  QPushButton* m_browse[2] = {};       // btnBrowse(0), btnBrowse(1)
  QLabel* m_excludeLabel = nullptr;
  QLabel* m_descriptionLabel = nullptr;
  QLabel* m_pairs = nullptr;           // lblPairs
  QPushButton* m_pairsButton = nullptr;
  QLabel* m_actionLabel = nullptr;     // lblAction
  QComboBox* m_action = nullptr;       // cmbAction
  QLabel* m_actionDescription = nullptr;
  QCheckBox* m_updateByDate = nullptr;
  QCheckBox* m_readOnly = nullptr;
  QCheckBox* m_ignoreDateCompare = nullptr;
  QPushButton* m_run = nullptr;
  QPushButton* m_preview = nullptr;
  QPushButton* m_allPairs = nullptr;
  QMenu* m_allMenu = nullptr;
  QLabel* m_title = nullptr;
  QLabel* m_logo = nullptr;
  QLabel* m_credits = nullptr;
  QTimer* m_elapsed = nullptr;
  int64_t m_elapsedStart = 0;
  bool m_running = false;
  bool m_shownNoDateCompare = false;  // the compare option the date box was last set from
  bool m_closeAfterRun = false;
  bool m_closed = false;
  std::vector<PreviewEntry> m_previewEntries;
};

}  // namespace dorvalin

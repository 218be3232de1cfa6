// The main window: construction, and the model shown in the widgets.

#include "mainwindow/form_sync.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include "engine/run_frame.h"
#include "session/window_texts.h"
#include "mainwindow/progress_panel.h"
#include "core/action_log.h"

namespace dorvalin {

namespace {

QString Show(const std::string& bytes) { return QString::fromStdString(bytes); }

// Notes each field's caret and selection and puts them back where its text came through unchanged:
// refilling a list rewrites its line, which would move the caret to the end.
class KeepCarets {
 public:
  explicit KeepCarets(std::initializer_list<QLineEdit*> edits) {
    for (QLineEdit* e : edits)
      m_saved.push_back({e, e->text(), e->cursorPosition(), e->selectionStart(),
                         int(e->selectedText().size())});
  }
  ~KeepCarets() {
    for (const Saved& s : m_saved) {
      if (s.edit->text() != s.text) continue;
      if (s.selectionStart < 0) {
        s.edit->setCursorPosition(s.cursor);
      } else if (s.cursor == s.selectionStart) {  // selected leftwards
        s.edit->setSelection(s.selectionStart + s.selectionLength, -s.selectionLength);
      } else {
        s.edit->setSelection(s.selectionStart, s.selectionLength);
      }
    }
  }

 private:
  struct Saved {
    QLineEdit* edit;
    QString text;
    int cursor, selectionStart, selectionLength;
  };
  std::vector<Saved> m_saved;
};

void SetBlocked(QCheckBox* box, bool checked) {
  const bool was = box->blockSignals(true);
  box->setChecked(checked);
  box->blockSignals(was);
}

}  // namespace

FormSync::FormSync(EditorModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
  BuildWindow();
  m_engine = std::make_unique<Engine>(model, *m_progress, *this);
  m_engine->title = ProgramTitle();
  m_engine->log.SetPath(DefaultLogPath());
  m_engine->undo.SetPath(DefaultUndoPath());
  m_engine->state.ExtendedMode = model.ExtendedMode();
  m_title->setText(Show(m_engine->title));
  m_elapsed = new QTimer(this);
  m_elapsed->setInterval(1000);
  connect(m_elapsed, &QTimer::timeout, this, &FormSync::ElapsedTick);
  ConnectEditor();
  ConnectActions();
  BuildShortcuts();
  m_model.SetView(this);
  ListsChanged();
  FieldsChanged();
  ActionChanged();
  OptionsChanged();
  PairLabelChanged();
}

FormSync::~FormSync() { m_model.SetView(nullptr); }

QLineEdit* FormSync::FieldEdit(int field) const {
  switch (field) {
    case kSourceField: return m_source->lineEdit();
    case kTargetField: return m_target;
    case kExcludeField: return m_exclude;
    default: return m_description->lineEdit();
  }
}

void FormSync::SetFieldWidgetText(int field, const std::string& text) {
  QLineEdit* edit = FieldEdit(field);
  const QString shown = Show(text);
  if (edit->text() != shown) edit->setText(shown);
}

void FormSync::FieldsChanged() {
  const KeepCarets carets{m_source->lineEdit(), m_description->lineEdit()};
  for (QComboBox* box : {m_source, m_description}) {
    if (box->currentIndex() == m_model.SelectedPair()) continue;
    const bool was = box->blockSignals(true);
    box->setCurrentIndex(m_model.SelectedPair());
    box->blockSignals(was);
  }
  for (int field = 0; field < kFieldCount; ++field)
    SetFieldWidgetText(field, m_model.FieldText(field));
}

void FormSync::ListsChanged() {
  const KeepCarets carets{m_source->lineEdit(), m_description->lineEdit()};
  for (int field : {int(kSourceField), int(kDescriptionField)}) {
    QComboBox* box = field == kSourceField ? m_source : m_description;
    const bool was = box->blockSignals(true);
    box->clear();
    for (const PairEntry& pair : m_model.Pairs()) box->addItem(Show(pair.fields[field]));
    box->setCurrentIndex(m_model.SelectedPair());
    if (box->currentText() != Show(m_model.FieldText(field)))
      box->setEditText(Show(m_model.FieldText(field)));
    box->blockSignals(was);
  }
}

void FormSync::ActionChanged() {
  const int action = m_model.Action();
  const bool was = m_action->blockSignals(true);
  m_action->setCurrentIndex(action);
  m_action->blockSignals(was);
  m_actionDescription->setText(Show(GetActionDescription(action)));
  m_updateByDate->setVisible(action != kRename && action != kDelete);
}

void FormSync::OptionsChanged() {
  SetBlocked(m_updateByDate, m_model.UpdateByDate());
  SetBlocked(m_readOnly, m_model.ReadOnly());
  SetBlocked(m_ignoreDateCompare, m_model.NoDateCompare());
  // Only a change of the compare option sets the date box: after a run, which enables every box,
  // loading another pair leaves it enabled.
  const bool noDateCompare = m_model.NoDateCompare();
  if (!m_running && noDateCompare != m_shownNoDateCompare)
    m_updateByDate->setEnabled(!noDateCompare);
  m_shownNoDateCompare = noDateCompare;
}

void FormSync::PairLabelChanged() { m_pairs->setText(Show(m_model.PairLabel())); }

bool FormSync::AskUpdateDefaultAction(int current, int chosen) {
  const QString text = tr("Do you want to update the default action for current pair?") +
                       "\n\n" + tr("Current Action: ") + ActionName(current) + "\n" +
                       tr("New Action: ") + ActionName(chosen);
  return QMessageBox::question(this, QStringLiteral("Dorvalin"), text,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void FormSync::ConnectActions() {
  connect(m_action, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { m_model.SelectAction(index); });
  connect(m_updateByDate, &QCheckBox::clicked, this,
          [this](bool on) { m_model.SetUpdateByDate(on); });
  connect(m_readOnly, &QCheckBox::clicked, this, [this](bool on) { m_model.SetReadOnly(on); });
  connect(m_ignoreDateCompare, &QCheckBox::clicked, this,
          [this](bool on) { m_model.SetNoDateCompare(on); });
  connect(m_run, &QPushButton::clicked, this, &FormSync::RunClicked);
  connect(m_preview, &QPushButton::clicked, this, &FormSync::PreviewClicked);
  connect(m_pairsButton, &QPushButton::clicked, this, &FormSync::ShowPairList);
  connect(m_allPairs, &QPushButton::clicked, this, [this] {
    m_run->setFocus();
    m_allMenu->popup(m_allPairs->mapToGlobal(QPoint(0, m_allPairs->height())),
                     m_allMenu->defaultAction());
  });
  connect(m_progress, &ProgressPanel::logRequested, this, &FormSync::ViewLog);
}

void FormSync::BuildShortcuts() {
  const auto add = [this](QKeySequence keys, auto handler) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, handler);
  };
  // These keys act whatever Shift, Ctrl and Alt are held.
  const auto addAny = [&add](Qt::Key key, auto handler) {
    for (int held = 0; held < 8; ++held) {
      Qt::KeyboardModifiers mods;
      mods.setFlag(Qt::ShiftModifier, held & 1);
      mods.setFlag(Qt::ControlModifier, held & 2);
      mods.setFlag(Qt::AltModifier, held & 4);
      add(QKeySequence(QKeyCombination(mods, key)), handler);
    }
  };
  addAny(Qt::Key_Escape, [this] { m_engine->stop.Request(); });
  addAny(Qt::Key_F2, [this] { ShowPairList(); });
  add(QKeySequence(Qt::Key_F4), [this] { ViewLog(); });
  add(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveCurrentPair(); });
  addAny(Qt::Key_PageUp, [this] { StepPair(-1); });
  addAny(Qt::Key_PageDown, [this] { StepPair(+1); });
  // A plain window has no default button of its own: Enter presses the focused button, else Run
  // while it is the default (not during a run).
  const auto enter = [this] {
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) return button->click();
    if (m_run->isDefault()) m_run->click();
  };
  add(QKeySequence(Qt::Key_Return), enter);
  add(QKeySequence(Qt::Key_Enter), enter);
}

void FormSync::ToggleCompareAll() {
  m_engine->state.CompareAll = !m_engine->state.CompareAll;
  m_actionLabel->setText(m_engine->state.CompareAll ? tr("A&ction: Compare All") : tr("A&ction:"));
}

}  // namespace dorvalin

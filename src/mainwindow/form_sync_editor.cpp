// The main window's pair editor: field edits, completion, the search keys, browsing and the
// clickable labels. The rules live in the EditorModel; this only forwards and shows.

#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include "core/path_helpers.h"
#include "mainwindow/form_sync.h"
#include "session/path_completion.h"
#include "platform/environment.h"

namespace dorvalin {

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IsCompletionKey(const QKeyEvent* key) {
  if (key->modifiers() & Qt::KeypadModifier) return false;
  const int k = key->key();
  return (k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9);
}


QString StartFolder(const std::string& text) {
  return QString::fromStdString(GetParentPath(platform::ExpandHome(text)));
}

}  // namespace

void FormSync::ConnectEditor() {
  connect(m_source, qOverload<int>(&QComboBox::activated), this,
          [this](int p) { m_model.SelectPair(p); });
  connect(m_description, qOverload<int>(&QComboBox::activated), this,
          [this](int p) { m_model.SelectPair(p); });
  for (int field = 0; field < kFieldCount; ++field) {
    connect(FieldEdit(field), &QLineEdit::textEdited, this,
            [this, field](const QString& text) { FieldEdited(field, text); });
  }
  for (int i = 0; i < 2; ++i)
    connect(m_browse[i], &QPushButton::clicked, this, [this, i] { BrowseFolder(i); });
}

void FormSync::FieldEdited(int field, const QString& text) {
  m_model.SetFieldText(field, text.toStdString());
}


// A list field is the focus widget and hands its keys and focus to its line by calling event()
// directly, past any filter on the line: the list's own events are the field's.
int FormSync::FieldOf(const QObject* watched) const {
  if (watched == m_source || watched == m_source->lineEdit()) return kSourceField;
  if (watched == m_target) return kTargetField;
  if (watched == m_exclude) return kExcludeField;
  if (watched == m_description || watched == m_description->lineEdit()) return kDescriptionField;
  return -1;
}

bool FormSync::eventFilter(QObject* watched, QEvent* event) {
  const int field = FieldOf(watched);
  const QEvent::Type type = event->type();
  if (field >= 0 && type == QEvent::KeyPress) return FieldKey(field, static_cast<QKeyEvent*>(event));
  if (field >= 0 && type == QEvent::KeyRelease) FieldKeyReleased(field, static_cast<QKeyEvent*>(event));
  if (field >= 0 && type == QEvent::FocusIn) {
    if (field == kDescriptionField && m_model.FieldText(kDescriptionField).empty())
      m_model.SetFieldText(kDescriptionField, m_model.ProposedDescription());
    // After the event, so that a click into the field does not undo the selection.
    QTimer::singleShot(0, FieldEdit(field), &QLineEdit::selectAll);
  }
  const bool leftClick = type == QEvent::MouseButtonRelease &&
                         static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
  if (leftClick && (watched == m_fileLabels[0] || watched == m_fileLabels[1]))
    OpenFieldFolder(watched == m_fileLabels[0] ? kSourceField : kTargetField);
  if (leftClick && watched == m_logo) ViewLog();
  if (leftClick && watched == m_credits)
    QDesktopServices::openUrl(QUrl(m_credits->toolTip()));
  if (type == QEvent::MouseButtonDblClick && watched == m_descriptionLabel)
    m_model.SetFieldText(kDescriptionField, m_model.ProposedDescription());
  if (type == QEvent::MouseButtonDblClick && watched == m_actionLabel) ToggleCompareAll();
  if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    if (watched == m_browse[0] || watched == m_browse[1]) {
      BrowseFile(watched == m_browse[0] ? kSourceField : kTargetField);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Returns true when the key is swallowed.
bool FormSync::FieldKey(int field, QKeyEvent* key) {
  const int k = key->key();
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  const bool upDown = k == Qt::Key_Up || k == Qt::Key_Down;
  if (field == kTargetField && upDown) return true;
  if (upDown && (mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
    if (SearchLists(field, k)) return true;
  if (field == kExcludeField && upDown && mods == Qt::NoModifier) {
    const int count = int(m_model.Pairs().size());
    int at = m_model.CurrentPair() + (k == Qt::Key_Up ? -1 : 1);
    if (count > 0 && at >= 0 && at < count)
      m_model.SetFieldText(kExcludeField, m_model.Pairs()[size_t(at)].fields[kExcludeField]);
    return true;
  }
  if (field != kSourceField && field != kTargetField) return false;
  if (k == Qt::Key_F3) return BrowseFolder(field), true;
  if (k == Qt::Key_F6) return BrowseFile(field), true;
  if (k == Qt::Key_O && mods == Qt::ControlModifier) return OpenFieldFolder(field), true;
  return false;
}

void FormSync::FieldKeyReleased(int field, QKeyEvent* key) {
  if (field == kExcludeField || !IsCompletionKey(key)) return;
  QLineEdit* edit = FieldEdit(field);
  const QString typed = edit->text();
  if (edit->cursorPosition() != typed.length() || edit->hasSelectedText()) return;
  const std::string text = typed.toStdString();
  if (!WantsCompletion(text)) return;
  const std::string candidate = CompletePath(text);
  if (candidate.empty() || candidate == text) return;
  m_model.SetFieldText(field, candidate);
  edit->setText(QString::fromStdString(candidate));
  edit->setSelection(typed.length(), edit->text().length() - typed.length());
}

bool FormSync::SearchLists(int field, int key) {
  (void)key;  // both keys search forwards from the top
  std::string pattern = Lower(m_model.FieldText(field));
  if (pattern.find('*') == std::string::npos) pattern = "*" + pattern + "*";
  const PairList& pairs = m_model.Pairs();
  for (int p = 0; p < int(pairs.size()); ++p) {
    if (p == m_model.CurrentPair()) continue;
    if (MatchPattern(Lower(pairs[size_t(p)].fields[field]), pattern)) {
      m_model.SelectPair(p);
      return true;
    }
  }
  return false;
}

void FormSync::BrowseFolder(int field) {
  const QString folder = QFileDialog::getExistingDirectory(
      this, tr("Select the desired folder:"), StartFolder(m_model.FieldText(field)));
  if (!folder.isEmpty()) m_model.SetFieldText(field, AddBackslash(folder.toStdString()));
}

void FormSync::BrowseFile(int field) {
  const QString file = QFileDialog::getOpenFileName(
      this, tr("Open File"), StartFolder(m_model.FieldText(field)), tr("All Files (*)"));
  if (!file.isEmpty()) m_model.SetFieldText(field, file.toStdString());
}

void FormSync::OpenFieldFolder(int field) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(StartFolder(m_model.FieldText(field))));
}

void FormSync::SaveCurrentPair() {
  if (m_running) return;
  const EditorModel& m = m_model;
  const int p = m_model.AddPairIfNew(m.Source(), m.Target(), m.Exclude(), m.Description());
  m_model.SelectPair(p);
  m_source->setFocus();
}

void FormSync::StepPair(int delta) {
  if (m_running) return;
  const int selected = m_model.SelectedPair();
  const int next = selected + delta;
  if (next >= 0 && next < int(m_model.Pairs().size())) m_model.SelectPair(next);
}

}  // namespace dorvalin

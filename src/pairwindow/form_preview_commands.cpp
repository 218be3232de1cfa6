// What the list's user does to its entries: the keys, the double-click, the context menu, the
// Source and Target commands and the change of a pair's action and options.

#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include "core/job_model.h"
#include "core/path_helpers.h"
#include "pairwindow/event_relay.h"
#include "pairwindow/form_preview.h"
#include "pairwindow/form_preview_impl.h"
#include "session/line_path.h"
#include "pairwindow/shell_open.h"

namespace dorvalin {

namespace {

std::string Bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString Shown(const std::string& path) { return QFile::decodeName(path.c_str()); }

bool BeginsWithDelete(const std::string& text) { return text.compare(0, 6, "Delete") == 0; }

}  // namespace

void FormPreview::ConnectList() {
  Impl& d = *m_impl;
  connect(&d.entries, &EntryListModel::ticksChanged, this, [this] {
    m_impl->pairs.Modified = true;
    m_impl->lstFiles->setToolTip(m_impl->entries.TickCountText());
  });
  connect(d.lstFiles->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { ShowDetails(); });
  const auto relay = [this](QObject* watched, QEvent* event) { return ListEvent(watched, event); };
  d.lstFiles->installEventFilter(new EventRelay(d.lstFiles, relay));
  d.lstFiles->viewport()->installEventFilter(new EventRelay(d.lstFiles, relay));
}

bool FormPreview::ListEvent(QObject* watched, QEvent* event) {
  Impl& d = *m_impl;
  if (watched == d.lstFiles && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    return KeyDown(key->key(), key->modifiers());
  }
  if (watched != d.lstFiles->viewport()) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  // A right click pops the menu up without changing the current entry.
  if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) {
    PopUpMenu(mouse->globalPosition().toPoint());
    return true;
  }
  if (event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
    // The entry under the pointer, even when its first click did not reach the list.
    const QModelIndex at = d.lstFiles->indexAt(mouse->position().toPoint());
    if (at.isValid() && at.row() != CurrentEntry()) SetCurrentEntry(at.row());
    DoubleClicked(mouse->modifiers());
  }
  return false;
}

bool FormPreview::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  Impl& d = *m_impl;
  if (key == Qt::Key_Delete) {
    DeleteCurrent();
    return false;
  }
  if ((modifiers & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
  switch (key) {
    case Qt::Key_A:
    case Qt::Key_N:
      d.entries.SetAllTicks(key == Qt::Key_A);
      d.pairs.Modified = true;
      break;
    case Qt::Key_I:
      d.entries.InvertTicks();
      d.pairs.Modified = true;
      break;
    case Qt::Key_O:
      SourceClicked(0);
      break;
    case Qt::Key_T:
      TargetClicked(0);
      break;
    case Qt::Key_Up:
    case Qt::Key_F7:
      MoveCurrent(-1);
      break;
    case Qt::Key_Down:
    case Qt::Key_F8:
      MoveCurrent(1);
      break;
    default:
      break;  // every other Ctrl key does nothing
  }
  return true;
}

void FormPreview::MoveCurrent(int delta) {
  const int i = CurrentEntry(), j = i + delta;
  if (i < 0 || j < 0 || j >= m_impl->entries.Count()) return;
  m_impl->entries.Exchange(i, j);
  SetCurrentEntry(-1);
  SetCurrentEntry(j);
  m_impl->pairs.Modified = true;
}

void FormPreview::DeleteCurrent() {
  const int i = CurrentEntry();
  if (i < 0) return;
  const auto answer = QMessageBox::question(this, QStringLiteral("Dorvalin"),
                                            QStringLiteral("Do you want to delete this pair?"),
                                            QMessageBox::Yes | QMessageBox::No);
  if (answer != QMessageBox::Yes) return;
  m_impl->entries.Remove(i);
  m_impl->pairs.Modified = true;
}

void FormPreview::DoubleClicked(Qt::KeyboardModifiers modifiers) {
  const bool alt = modifiers.testFlag(Qt::AltModifier);
  const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
  if (ctrl)
    SourceClicked(alt ? 0 : 1);
  else
    TargetClicked(alt ? 0 : 1);
}

void FormPreview::PopUpMenu(const QPoint& globalPosition) {
  Impl& d = *m_impl;
  if (d.btnRun->isHidden()) return;  // the log viewer has no menu
  if (d.previewMode) {
    for (int i = 3; i <= 6; ++i) d.mnuOption[i]->setVisible(false);
  } else if (const PairValues* v = d.pairs.ValuesOf(CurrentEntry())) {
    for (int i = 0; i < kActionCount; ++i) d.actionChecked[i] = i == v->action;
    d.actionChecked[kUpdateNewerItem] = v->updateNewer != 0;
    d.actionChecked[kReadOnlyItem] = v->readOnly != 0;
  }
  for (int i = 0; i < kActionItems; ++i)
    if (d.mnuAction[i]->isCheckable()) d.mnuAction[i]->setChecked(d.actionChecked[i]);
  d.mnuMain->popup(globalPosition);
}

void FormPreview::OptionClicked(int index) {
  switch (index) {
    case 0:
      return RunClicked(QGuiApplication::keyboardModifiers());
    case 1:
      (void)KeyDown(Qt::Key_Delete, Qt::NoModifier);
      return;
    case 7:
    case 8:
    case 9: {
      const int keys[] = {Qt::Key_A, Qt::Key_N, Qt::Key_I};
      (void)KeyDown(keys[index - 7], Qt::ControlModifier);
      return;
    }
    case 11:
    case 12:
      (void)KeyDown(index == 11 ? Qt::Key_Up : Qt::Key_Down, Qt::ControlModifier);
      return;
    default:
      return;
  }
}

std::string FormPreview::SourcePathOf(int i) const {
  const Impl& d = *m_impl;
  if (!d.previewMode) return d.entries.At(i).piece.prefix;  // a pair's source as it stands
  const LinePathContext context{!d.sourcePath.empty(), !d.targetPath.empty(), false};
  return GetPiecePath(d.entries.At(i).piece, d.sourcePath, context);
}

std::string FormPreview::TargetPathOf(int i) const {
  const Impl& d = *m_impl;
  if (!d.targetPath.empty()) {
    const LinePathContext context{!d.sourcePath.empty(), true, false};
    return GetPiecePath(d.entries.At(i).piece, d.targetPath, context);
  }
  const PairValues* v = d.pairs.ValuesOf(i);
  return v ? v->target : std::string();
}

void FormPreview::SourceClicked(int index) {
  const int i = CurrentEntry();
  if (i < 0) return;
  std::string path = SourcePathOf(i);
  if (BeginsWithDelete(m_impl->entries.Text(i))) path = GetParentPath(path);
  if (index == 0)
    OpenPath(path);
  else if (index == 1)
    ShowInFolder(path);
  else if (index == 2 || index == 3)
    Browse(true, index == 2, i, GetParentPath(m_impl->entries.Text(i)));
  ShowDetails();
}

void FormPreview::TargetClicked(int index) {
  const int i = CurrentEntry();
  if (i < 0) return;
  std::string path = TargetPathOf(i);
  if (BeginsWithDelete(m_impl->entries.Text(i))) path = GetParentPath(path);
  if (index == 0) {
    OpenPath(path);
  } else if (index == 1) {
    ShowInFolder(path);
  } else if (index == 2) {
    Browse(false, true, i, GetParentPath(path));
  } else if (index == 3) {
    const PairValues* v = m_impl->pairs.ValuesOf(i);
    if (v) Browse(false, false, i, GetParentPath(v->target));
  }
  ShowDetails();
}

// Change Folder... and Select File...: a pair's source (the entry's text) or target.
void FormPreview::Browse(bool source, bool folder, int i, const std::string& start) {
  Impl& d = *m_impl;
  PairValues* v = d.pairs.ValuesOf(i);
  if (d.previewMode || !v) return;
  const QString chosen =
      folder ? QFileDialog::getExistingDirectory(this, QStringLiteral("Select the desired folder:"),
                                                 Shown(start))
             : QFileDialog::getOpenFileName(this, QStringLiteral("Open File"), Shown(start),
                                            QStringLiteral("All Files (*)"));
  if (chosen.isEmpty()) return;
  const std::string path = folder ? AddBackslash(Bytes(chosen)) : Bytes(chosen);
  if (source)
    d.entries.SetText(i, path);
  else
    v->target = path;
  UpdateRowWidth();
  d.pairs.Modified = true;
}

void FormPreview::ActionClicked(int index) {
  Impl& d = *m_impl;
  PairValues* v = d.pairs.ValuesOf(CurrentEntry());
  if (v && index >= 0 && index < kActionCount) {
    v->action = index;
  } else if (v && index == kUpdateNewerItem) {
    v->updateNewer = d.actionChecked[index] ? 0 : 1;
  } else if (v && index == kReadOnlyItem) {
    v->readOnly = d.actionChecked[index] ? 0 : 1;
  }
  // The marks stay those of the popup until the next one.
  for (int i = 0; i < kActionItems; ++i)
    if (d.mnuAction[i]->isCheckable()) d.mnuAction[i]->setChecked(d.actionChecked[i]);
  if (!v || index == 10 || index < 0 || index >= kActionItems) return;
  d.pairs.Modified = true;
  UpdateRowWidth();
  ShowDetails();
}

}  // namespace dorvalin

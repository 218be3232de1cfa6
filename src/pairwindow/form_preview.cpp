// The window's modes: filling it as the pair list, as a preview list or as the log viewer, the
// Run button, the entry details and closing.

#include "pairwindow/form_preview.h"

#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPalette>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

#include "core/engine.h"
#include "core/job_model.h"
#include "pairwindow/form_preview_impl.h"
#include "core/undo_journal.h"
#include "session/batch_runner.h"
#include "session/log_listing.h"
#include "session/selective_run.h"
#include "pairwindow/elided_label.h"
#include "session/undo_plan.h"
#include "session/editor_model.h"
#include "pairwindow/wide_row_delegate.h"
#include "widgets/caption_colour.h"

namespace dorvalin {

FormPreview::FormPreview(QWidget* owner, EditorModel& model, Engine& engine)
    : QDialog(owner), m_impl(new Impl(model, engine)) {
  BuildWindow();
  BuildMenu();
  ConnectList();
}

FormPreview::~FormPreview() {
  // An unload by the caller closes the window as the close box would.
  if (!m_impl->unloaded) {
    m_impl->unloaded = true;
    m_impl->pairs.Close(m_impl->previewMode, CurrentEntry(), m_impl->ranActions);
  }
  delete m_impl;
}

void FormPreview::FillList() {
  m_impl->previewMode = false;
  const int current = m_impl->pairs.FillList();
  UpdateRowWidth();
  SetCurrentEntry(current);
  ShowDetails();
  FitToEntries();
  m_impl->pairs.Modified = false;
}

void FormPreview::ShowPreviewActions(std::vector<PreviewEntry> entries) {
  std::vector<EntryListModel::Entry> rows;
  rows.reserve(entries.size());
  // The lines a preview ticks are its operations; the rest are plain lines without a check box.
  for (PreviewEntry& e : entries) rows.push_back({std::move(e.piece), 0, e.ticked, e.ticked});
  entries = std::vector<PreviewEntry>();
  m_impl->previewMode = true;
  m_impl->lstFiles->viewport()->unsetCursor();
  m_impl->entries.SetEntries(std::move(rows));
  UpdateRowWidth();
  FitToEntries();
  m_impl->lblTitle->setText(QStringLiteral("Preview Actions"));
  exec();
}

void FormPreview::ShowLog(LogListing listing) {
  m_impl->entries.SetEntries(std::move(listing.lines));
  m_impl->sourcePath = std::move(listing.sourcePath);
  m_impl->targetPath = std::move(listing.targetPath);
  UpdateRowWidth();
  FitToEntries();
  QPalette palette = m_impl->lstFiles->palette();
  palette.setColor(QPalette::Text, LinkBlue(palette, QPalette::Base));
  m_impl->lstFiles->setPalette(palette);
  m_impl->previewMode = true;
  m_impl->lblTitle->setText(QStringLiteral("Dorvalin Log"));
  m_impl->logMode = true;
  m_impl->btnRun->setText(QStringLiteral("&Undo This Run..."));
  m_impl->btnRun->setVisible(UndoJournalExists(m_impl->engine.undo.Path()));
  exec();
}

bool FormPreview::PreviewMode() const { return m_impl->previewMode; }
bool FormPreview::Modified() const { return m_impl->pairs.Modified; }
const std::string& FormPreview::SourcePath() const { return m_impl->sourcePath; }
const std::string& FormPreview::TargetPath() const { return m_impl->targetPath; }
EntryListModel& FormPreview::Entries() { return m_impl->entries; }

int FormPreview::CurrentEntry() const {
  const QModelIndex current = m_impl->lstFiles->currentIndex();
  return current.isValid() ? current.row() : -1;
}

void FormPreview::SetCurrentEntry(int i) {
  QItemSelectionModel* selection = m_impl->lstFiles->selectionModel();
  if (i < 0 || i >= m_impl->entries.Count()) {
    selection->clear();
    return;
  }
  const QModelIndex index = m_impl->entries.index(i);
  selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  m_impl->lstFiles->scrollTo(index);
}

void FormPreview::RunClicked(Qt::KeyboardModifiers modifiers) {
  Impl& d = *m_impl;
  if (d.btnRun->isHidden()) return;
  if (d.logMode) return UndoThisRun();
  const auto hide = [this] { this->hide(); };
  if (d.previewMode) {
    d.ranActions = true;
    RunTickedActions(d.engine, d.model, d.entries, hide);
  } else {
    // Ctrl held: the ticked pairs are previewed; the preview window shows them while this
    // list waits hidden, and the list closes once the preview has ended.
    d.pairs.RunTickedPairs(d.engine, modifiers.testFlag(Qt::ControlModifier), hide);
  }
  done(QDialog::Accepted);
}

// Shows what the undo will do and, when the user agrees, takes the last run back as a run of
// the main window's.
void FormPreview::UndoThisRun() {
  Impl& d = *m_impl;
  const std::vector<std::string> plan = PlanUndo(d.model, d.engine.undo.Path());
  if (plan.empty()) {
    QMessageBox::information(this, QStringLiteral("Dorvalin"),
                             QStringLiteral("There is no run to undo."));
    return;
  }
  QString details;
  for (const std::string& line : plan) details += QString::fromStdString(line) + '\n';
  QMessageBox box(QMessageBox::Question, QStringLiteral("Dorvalin"),
                  tr("Take the last run back? Entries it moved to the trash go back, files it made "
                     "go to the trash, moves are reversed. Show Details... lists every step."),
                  QMessageBox::Cancel, this);
  QPushButton* undo = box.addButton(tr("&Undo"), QMessageBox::AcceptRole);
  box.setDefaultButton(QMessageBox::Cancel);
  box.setDetailedText(details);
  box.exec();
  if (box.clickedButton() != undo) return;
  hide();
  (void)RunUndo(d.engine, d.model.Store(), false);
  done(QDialog::Accepted);
}

void FormPreview::done(int result) {
  if (!m_impl->unloaded) {
    m_impl->unloaded = true;
    m_impl->pairs.Close(m_impl->previewMode, CurrentEntry(), m_impl->ranActions);
  }
  QDialog::done(result);
}

// lstFiles_Click: the current pair's action, description and target.
void FormPreview::ShowDetails() {
  PairListState::Details details;
  if (m_impl->previewMode || !m_impl->pairs.DetailsOf(CurrentEntry(), details)) return;
  m_impl->lblAction->setText(QString::fromStdString(details.action));
  m_impl->lblDescription->setText(QString::fromStdString(details.description));
  m_impl->lblTarget->setText(QString::fromStdString(details.target));
  m_impl->lstFiles->viewport()->update();  // the target and action beside the source
}

// The widest entries by length are measured (measuring 100,000 lines would cost more than the
// whole list), and the rows get that width plus a margin of 20 pixels.
void FormPreview::UpdateRowWidth() {
  const EntryListModel& entries = m_impl->entries;
  std::vector<std::pair<size_t, int>> lengths;
  lengths.reserve(size_t(entries.Count()));
  for (int i = 0; i < entries.Count(); ++i) {
    const ReportPiece& piece = entries.At(i).piece;
    lengths.emplace_back(piece.prefix.size() + piece.path.size(), i);
  }
  constexpr size_t kMeasured = 32;
  const size_t measured = std::min(kMeasured, lengths.size());
  std::partial_sort(lengths.begin(), lengths.begin() + ptrdiff_t(measured), lengths.end(),
                    [](const auto& a, const auto& b) { return a.first > b.first; });
  const QFontMetrics metrics = m_impl->lstFiles->fontMetrics();
  int widest = 0;
  for (size_t n = 0; n < measured; ++n)
    widest = std::max(
        widest, metrics.horizontalAdvance(QString::fromStdString(entries.Text(lengths[n].second))));
  const int indicator = m_impl->lstFiles->style()->pixelMetric(QStyle::PM_IndicatorWidth);
  int rowWidth = widest + indicator + 20;
  if (!m_impl->previewMode && m_impl->pairs.Filled()) rowWidth = SetPairColumns(widest + indicator);
  m_impl->widestText = rowWidth;
  m_impl->delegate->SetMinimumWidth(rowWidth);
  m_impl->lstFiles->doItemsLayout();
}

// The pair list: each pair's target and action in columns beside its source. Returns the width
// of a row.
int FormPreview::SetPairColumns(int sourceWidth) {
  const QFontMetrics metrics = m_impl->lstFiles->fontMetrics();
  const int gap = metrics.averageCharWidth() * 4;
  const auto columns = [this](int row) {
    const PairValues* v = m_impl->pairs.ValuesOf(row);
    if (!v) return QStringList();
    return QStringList{QString::fromStdString(v->target), QString::fromLatin1(ActionName(v->action))};
  };
  int widestTarget = 0, widestAction = 0;
  for (int i = 0; i < m_impl->entries.Count(); ++i) {
    const QStringList texts = columns(i);
    if (texts.size() < 2) continue;
    widestTarget = std::max(widestTarget, metrics.horizontalAdvance(texts[0]));
    widestAction = std::max(widestAction, metrics.horizontalAdvance(texts[1]));
  }
  const int target = sourceWidth + gap, action = target + widestTarget + gap;
  m_impl->delegate->SetColumns(columns, {target, action});
  return action + widestAction + 20;
}

// Wide enough for the widest row and the details shown, up to the screen's width; the list
// scrolls sideways beyond, the details are elided.
void FormPreview::FitToEntries() {
  QListView* list = m_impl->lstFiles;
  const int frame = list->frameWidth() * 2 + list->verticalScrollBar()->sizeHint().width() + 8;
  QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
  const int most = screen ? screen->availableGeometry().width() : width();
  const int wanted =
      std::min(most, std::max({width(), m_impl->widestText + frame, sizeHint().width()}));
  if (wanted != width()) resize(wanted, height());
}

}  // namespace dorvalin

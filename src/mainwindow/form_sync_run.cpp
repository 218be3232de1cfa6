// The main window as the host of runs: Run, Stop, Preview, All Pairs, the locking of the
// controls, the elapsed time, the preview list and closing during a run.

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <ctime>

#include "engine/run_frame.h"
#include "engine/sync_driver.h"
#include "mainwindow/form_sync.h"
#include "session/batch_runner.h"
#include "session/window_texts.h"
#include "mainwindow/progress_panel.h"

namespace dorvalin {

void FormSync::RunClicked() {
  if (m_running) {
    m_engine->stop.Request();  // the button reads "Stop"
    return;
  }
  RunOnce(false);
}

void FormSync::PreviewClicked() {
  if (!m_running) RunOnce(true);
}

void FormSync::RunOnce(bool preview) {
  m_running = true;
  RunCurrentPair(*m_engine, m_model, preview);
  m_running = false;
  if (m_closeAfterRun) close();
}

void FormSync::RunSelectedPairs(bool preview, bool allPairs) {
  if (m_running) return;
  m_running = true;
  dorvalin::RunSelectedPairs(*m_engine, m_model, preview, allPairs);
  m_running = false;
  if (m_closeAfterRun) close();
}

void FormSync::ShowPairList() {
  if (m_running) return;
  m_model.SavePairs();
  if (!m_pairWindows) return;
  // The pair list runs its ticked pairs from here: Run reads "Stop" meanwhile.
  m_running = true;
  m_pairWindows->ShowPairList();
  m_running = false;
  if (m_closeAfterRun) close();
}

void FormSync::ViewLog() {
  if (m_pairWindows) m_pairWindows->ViewLog();
}

void FormSync::Yield() { QCoreApplication::processEvents(); }

void FormSync::EnableControls(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{m_source, m_target, m_exclude, m_description,
                                                   m_browse[0], m_browse[1], m_excludeLabel})
    w->setEnabled(enabled);
  m_progress->SetCopyingLink(enabled);
  m_run->setDefault(enabled);
  for (QWidget* w : std::initializer_list<QWidget*>{m_preview, m_allPairs, m_pairsButton, m_action,
                                                   m_updateByDate, m_readOnly, m_ignoreDateCompare})
    w->setEnabled(enabled);
  setCursor(enabled ? Qt::ArrowCursor : Qt::BusyCursor);
  m_run->setCursor(Qt::ArrowCursor);
}

void FormSync::ClearProgress() { m_progress->Clear(m_allPairs->isEnabled()); }

void FormSync::StartElapsedTimer() {
  m_elapsedStart = int64_t(time(nullptr));
  m_elapsed->start();
}

void FormSync::StopElapsedTimer() {
  m_elapsed->stop();
  m_elapsedStart = 0;
}

void FormSync::ElapsedTick() {
  if (m_elapsedStart == 0) return;
  const int64_t seconds = int64_t(time(nullptr)) - m_elapsedStart;
  m_progress->SetElapsed(QString::fromStdString(ElapsedText(seconds)));
}

void FormSync::SetRunCaption(const std::string& caption) {
  m_run->setText(QString::fromStdString(caption));
}

void FormSync::ShowWarning(const std::string& message) {
  QMessageBox::warning(this, QStringLiteral("Dorvalin"), QString::fromStdString(message));
}

bool FormSync::AskDeletions(const std::string& question) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Dorvalin"), QString::fromStdString(question),
                  QMessageBox::NoButton, this);
  QPushButton* trash = box.addButton(tr("Move to Trash"), QMessageBox::AcceptRole);
  QPushButton* skip = box.addButton(tr("Skip the deletions"), QMessageBox::RejectRole);
  box.setDefaultButton(skip);
  box.setEscapeButton(skip);
  box.exec();
  return box.clickedButton() == trash;
}

void FormSync::AddPreviewWarning(const std::string& text) {
  ReportPiece piece;
  piece.prefix = text;
  m_previewEntries.insert(m_previewEntries.begin(), PreviewEntry{piece, false});
}

void FormSync::FocusSource() { m_source->setFocus(); }

void FormSync::CreatePreviewList() { m_previewEntries.clear(); }

void FormSync::AddPreviewEntry(const ReportPiece& piece, bool ticked) {
  m_previewEntries.push_back(PreviewEntry{piece, ticked});
}

void FormSync::ShowPreviewList() {
  std::vector<PreviewEntry> entries = std::move(m_previewEntries);
  m_previewEntries.clear();
  if (m_pairWindows) m_pairWindows->ShowPreviewActions(std::move(entries));
}

int FormSync::AddPairIfNew(const std::string& source, const std::string& target,
                           const std::string& exclude, const std::string& description) {
  return m_model.AddPairIfNew(source, target, exclude, description);
}

void FormSync::showEvent(QShowEvent* event) {
  m_model.SetWindowVisible(true);
  QWidget::showEvent(event);
}

// Closing during a run stops it first, so a set-aside target is restored and the log is whole;
// the window closes when the run has ended.
void FormSync::closeEvent(QCloseEvent* event) {
  if (m_running) {
    m_engine->stop.Request();
    m_closeAfterRun = true;
    event->ignore();
    return;
  }
  if (!m_closed) {
    m_closed = true;
    m_model.SaveOnShutdown();
  }
  event->accept();
}

}  // namespace dorvalin

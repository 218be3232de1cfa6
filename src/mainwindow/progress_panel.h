#pragma once
// The progress area of the main window: status and activity captions, the file bar and the total
// bar (0 to 7740 units), the item counter, the percentage and time left, the elapsed time, the
// whole run's bytes bar with its time left, and the written, skipped and deleted counters. The engine writes it through ProgressDisplay.

#include <QWidget>
#include <map>

#include "core/progress_display.h"

class QLabel;
class QProgressBar;

namespace dorvalin {

class ProgressPanel : public QWidget, public ProgressDisplay {
  Q_OBJECT

 public:
  explicit ProgressPanel(QWidget* parent = nullptr);

  void SetCaption(Caption which, const std::string& text) override;
  std::string CaptionText(Caption which) const override;
  void SetVisible(Caption which, bool visible) override;
  void SetColour(Caption which, CaptionColour colour) override;
  int BarWidth(Bar which) const override;
  void SetBarWidth(Bar which, int width) override;
  bool WantsOverall() const override { return true; }
  void ShowOverall(const OverallProgress& figures) override;

  // Resets bars and captions; the counters too unless a run is in progress.
  void Clear(bool countersToo);
  void SetElapsed(const QString& text);
  QString ElapsedText() const;
  // Underlined: lblCopying is a link to the log (between runs).
  void SetCopyingLink(bool link);
  bool CopyingIsLink() const { return m_copyingLink; }
  QLabel* Label(Caption which) const;
  // The whole run's bytes: the bar (0 to 7740) and its caption ("1.2GB of 2.9GB, 0:21 left").
  int BytesBarWidth() const;
  QString BytesText() const;

 signals:
  // A click on lblWrite, lblDelete, or on lblCopying while it is a link.
  void logRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* MakeLabel(Caption which, bool clickable = false);
  void ApplyCopyingStyle();

  std::map<Caption, QLabel*> m_labels;
  QProgressBar* m_progress;
  QProgressBar* m_total;
  QProgressBar* m_bytes;
  QLabel* m_bytesText;
  QLabel* m_elapsed;
  QLabel* m_deletedTitle;
  CaptionColour m_copyingColour = CaptionColour::Normal;
  bool m_copyingLink = false;
};

}  // namespace dorvalin

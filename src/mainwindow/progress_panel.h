#pragma once
// The progress area of the main window: status and activity captions, the file bar and the total
// bar (0 to 7740 units), the item counter, the percentage and time left, the elapsed time and
// the written, skipped and deleted counters. The engine writes it through ProgressDisplay.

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

  // Resets bars and captions; the counters too unless a run is in progress.
  void Clear(bool countersToo);
  void SetElapsed(const QString& text);
  QString ElapsedText() const;
  // Underlined: lblCopying is a link to the log (between runs).
  void SetCopyingLink(bool link);
  bool CopyingIsLink() const { return m_copyingLink; }
  QLabel* Label(Caption which) const;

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
  QLabel* m_elapsed;
  QLabel* m_deletedTitle;
  CaptionColour m_copyingColour = CaptionColour::Normal;
  bool m_copyingLink = false;
};

}  // namespace dorvalin

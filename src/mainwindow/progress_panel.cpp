#include "mainwindow/progress_panel.h"

#include "widgets/caption_colour.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSizePolicy>
#include <algorithm>

#include "session/progress_line.h"

namespace dorvalin {

namespace {

QProgressBar* MakeBar(QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setRange(0, kBarScale);
  bar->setValue(0);
  bar->setTextVisible(false);
  bar->setMaximumHeight(bar->fontMetrics().height());
  return bar;
}

// A label keeps its space hidden or empty, so the window does not jump at the start and end of
// a run.
void KeepSpaceWhenHidden(QWidget* widget) {
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
  widget->setMinimumHeight(widget->fontMetrics().height());
}

// Room for the longest text a column shows, so the bars keep their width as the texts come.
void ReserveWidth(QWidget* widget, const char* longest) {
  widget->setMinimumWidth(widget->fontMetrics().horizontalAdvance(QString::fromLatin1(longest)) + 4);
}

void MakeLink(QLabel* label) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, LinkBlue(palette));
  label->setPalette(palette);
  label->setCursor(Qt::PointingHandCursor);
}

}  // namespace

QLabel* ProgressPanel::MakeLabel(Caption which, bool clickable) {
  auto* label = new QLabel(this);
  label->setTextFormat(Qt::PlainText);
  KeepSpaceWhenHidden(label);
  if (clickable) {
    MakeLink(label);
    label->installEventFilter(this);
  }
  m_labels[which] = label;
  return label;
}

ProgressPanel::ProgressPanel(QWidget* parent) : QWidget(parent) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  QLabel* status = MakeLabel(Caption::lblStatus);
  QLabel* copying = MakeLabel(Caption::lblCopying);
  copying->installEventFilter(this);
  copying->setMinimumWidth(1);
  copying->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  KeepSpaceWhenHidden(copying);
  m_progress = MakeBar(this);
  m_total = MakeBar(this);
  m_elapsed = new QLabel(this);
  m_elapsed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QLabel* percent = MakeLabel(Caption::lblProgress);
  QLabel* remaining = MakeLabel(Caption::lblTimeRemaining);
  remaining->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QLabel* items = MakeLabel(Caption::lblTotalFiles);
  m_bytes = MakeBar(this);
  m_bytesText = new QLabel(this);
  m_bytesText->setTextFormat(Qt::PlainText);
  grid->addWidget(status, 0, 0, 1, 3);
  grid->addWidget(copying, 1, 0, 1, 3);
  grid->addWidget(m_progress, 2, 0);
  grid->addWidget(percent, 2, 1);
  grid->addWidget(remaining, 2, 2);
  grid->addWidget(m_total, 3, 0);
  grid->addWidget(items, 3, 1);
  grid->addWidget(m_elapsed, 3, 2);
  grid->addWidget(m_bytes, 4, 0);
  grid->addWidget(m_bytesText, 4, 1, 1, 2);
  grid->setColumnStretch(0, 1);
  ReserveWidth(percent, "100.0%");
  ReserveWidth(items, "99,999 of 99,999 Items");
  ReserveWidth(remaining, "59 Mins 59 Secs Remaining");
  ReserveWidth(m_elapsed, "99 Hours 59 Mins");

  auto* counters = new QHBoxLayout;
  counters->addWidget(new QLabel(tr("Written:"), this));
  counters->addWidget(MakeLabel(Caption::lblWrite, true));
  counters->addSpacing(16);
  counters->addWidget(new QLabel(tr("Skipped:"), this));
  counters->addWidget(MakeLabel(Caption::lblSkip));
  counters->addSpacing(16);
  m_deletedTitle = MakeLabel(Caption::lblDeleted);
  m_deletedTitle->setText(tr("Deleted:"));
  counters->addWidget(m_deletedTitle);
  counters->addWidget(MakeLabel(Caption::lblDelete, true));
  counters->addStretch(1);
  grid->addLayout(counters, 5, 0, 1, 3);
  for (Caption hidden : {Caption::lblStatus, Caption::lblCopying, Caption::lblDeleted,
                         Caption::lblDelete})
    m_labels[hidden]->setVisible(false);
  m_labels[Caption::lblWrite]->setText("0");
  m_labels[Caption::lblSkip]->setText("0");
}

QLabel* ProgressPanel::Label(Caption which) const { return m_labels.at(which); }

void ProgressPanel::SetCaption(Caption which, const std::string& text) {
  if (which == Caption::lblDeleted) return;  // a fixed title
  m_labels.at(which)->setText(QString::fromStdString(text));
}

std::string ProgressPanel::CaptionText(Caption which) const {
  return m_labels.at(which)->text().toStdString();
}

void ProgressPanel::SetVisible(Caption which, bool visible) {
  m_labels.at(which)->setVisible(visible);
}

void ProgressPanel::SetColour(Caption which, CaptionColour colour) {
  if (which != Caption::lblCopying) return;
  m_copyingColour = colour;
  ApplyCopyingStyle();
}

void ProgressPanel::ApplyCopyingStyle() {
  QLabel* label = m_labels.at(Caption::lblCopying);
  QPalette palette = this->palette();
  if (m_copyingColour == CaptionColour::Link) palette.setColor(QPalette::WindowText, LinkBlue(palette));
  if (m_copyingColour == CaptionColour::Grey)
    palette.setColor(QPalette::WindowText,
                     ReadableColour(QColor(136, 136, 136), palette.color(QPalette::Window)));
  label->setPalette(palette);
  QFont font = label->font();
  font.setUnderline(m_copyingLink);
  label->setFont(font);
  label->setCursor(m_copyingLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ProgressPanel::SetCopyingLink(bool link) {
  m_copyingLink = link;
  ApplyCopyingStyle();
}

int ProgressPanel::BarWidth(Bar which) const {
  return (which == Bar::shpTotal ? m_total : m_progress)->value();
}

void ProgressPanel::SetBarWidth(Bar which, int width) {
  (which == Bar::shpTotal ? m_total : m_progress)->setValue(width);
}

int ProgressPanel::BytesBarWidth() const { return m_bytes->value(); }
QString ProgressPanel::BytesText() const { return m_bytesText->text(); }

void ProgressPanel::ShowOverall(const OverallProgress& figures) {
  const double share = figures.totalBytes == 0
                           ? OverallPercent(figures) / 100.0
                           : double(std::min(figures.doneBytes, figures.totalBytes)) /
                                 double(figures.totalBytes);
  m_bytes->setValue(int(share * kBarScale));
  m_bytesText->setText(QString::fromStdString(OverallBytes(figures) + ", " +
                                              OverallTimeLeft(figures) + " left"));
}

void ProgressPanel::Clear(bool countersToo) {
  m_total->setValue(0);
  m_bytes->setValue(0);
  m_bytesText->clear();
  m_progress->setValue(0);
  for (Caption c : {Caption::lblTotalFiles, Caption::lblProgress, Caption::lblStatus,
                    Caption::lblCopying, Caption::lblTimeRemaining})
    m_labels.at(c)->clear();
  m_elapsed->clear();
  if (!countersToo) return;
  for (Caption c : {Caption::lblSkip, Caption::lblWrite, Caption::lblDelete}) m_labels.at(c)->clear();
}

void ProgressPanel::SetElapsed(const QString& text) { m_elapsed->setText(text); }
QString ProgressPanel::ElapsedText() const { return m_elapsed->text(); }

bool ProgressPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    const bool copying = watched == m_labels.at(Caption::lblCopying);
    if (!copying || m_copyingLink) emit logRequested();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace dorvalin

// The main window's widgets and their layout: what, how, watch, go.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/job_model.h"
#include "widgets/caption_colour.h"
#include "mainwindow/form_sync.h"
#include "mainwindow/logo.h"
#include "mainwindow/progress_panel.h"
#include "session/window_texts.h"

namespace dorvalin {

namespace {

QLabel* FieldLabel(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// The design's blue; on a dark palette the palette's link colour or a lighter blue. The text of
// a list reads on its field and on its button face.
void MakeBlue(QWidget* widget, bool bold) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, LinkBlue(palette));
  const QColor onField = LinkBlue(palette, QPalette::Base);
  palette.setColor(QPalette::Text, ReadableColour(onField, palette.color(QPalette::Button)));
  widget->setPalette(palette);
  if (bold) {
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
  }
}

QComboBox* EditableList(QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setMinimumContentsLength(30);
  box->setCompleter(nullptr);  // completion follows the file system, not the list
  // An editable list would select the entry equal to the typed text when the field loses the
  // focus, and so load another pair; only a choice in the list or Up/Down loads a pair here.
  QObject::disconnect(box->lineEdit(), &QLineEdit::editingFinished, nullptr, nullptr);
  return box;
}

// The description label is as high as the longest description wrapped at its narrowest, so
// none is clipped and choosing another action moves nothing.
void ReserveDescriptionRoom(QLabel* label) {
  const int width = label->fontMetrics().averageCharWidth() * 40;
  int height = 0;
  for (int action = 0; action < kActionCount; ++action) {
    label->setText(QString::fromStdString(GetActionDescription(action)));
    height = std::max(height, label->heightForWidth(width));
  }
  label->clear();
  label->setMinimumSize(width, height);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QFrame* Line(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

QWidget* FormSync::BuildTitleBand() {
  auto* band = new QWidget(this);
  band->setAutoFillBackground(true);
  QPalette palette = band->palette();
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::WindowText, QColor(32, 32, 32));
  band->setPalette(palette);
  auto* layout = new QHBoxLayout(band);
  auto* texts = new QVBoxLayout;
  m_title = new QLabel(band);
  QFont titleFont = m_title->font();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.8);
  titleFont.setBold(true);
  m_title->setFont(titleFont);
  auto* comments = new QLabel(tr("Synchronize & Backup Files and Folders"), band);
  texts->addWidget(m_title);
  texts->addWidget(comments);
  layout->addLayout(texts, 1);
  m_logo = new QLabel(band);
  m_logo->setPixmap(LogoPixmap(m_title->fontMetrics().height() * 2, devicePixelRatioF()));
  m_logo->setToolTip(tr("Show Log File"));
  m_logo->setCursor(Qt::PointingHandCursor);
  m_logo->installEventFilter(this);
  layout->addWidget(m_logo);
  return band;
}

QWidget* FormSync::BuildEditor() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  m_source = EditableList(box);
  m_source->setToolTip(tr("Enter Source Path or Folder and File Pattern"));
  m_target = new QLineEdit(box);
  m_target->setToolTip(tr("Enter Target Path or Folder or File"));
  m_exclude = new QLineEdit(box);
  m_exclude->setToolTip(tr("Enter exclude pattern separated by semicolons. Example: "
                           "*.exe;*.bin. Use . or /norecurse to avoid recurse on subfolders"));
  m_description = EditableList(box);
  m_description->setToolTip(tr("Enter description for the current pair"));
  QPalette navy = m_description->palette();
  navy.setColor(QPalette::Text, ReadableColour(QColor(0, 0, 128), navy.color(QPalette::Base)));
  m_description->setPalette(navy);
  m_fileLabels[0] = FieldLabel(tr("&Source:"), m_source, box);
  m_fileLabels[1] = FieldLabel(tr("&Target:"), m_target, box);
  m_fileLabels[0]->setToolTip(tr("Click to Open Source File or Folder"));
  m_fileLabels[1]->setToolTip(tr("Click to Open Target File or Folder"));
  for (QLabel* label : m_fileLabels) {
    MakeBlue(label, false);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
  }
  m_excludeLabel = FieldLabel(tr("E&xclude:"), m_exclude, box);
  m_descriptionLabel = FieldLabel(tr("&Description:"), m_description, box);
  m_descriptionLabel->installEventFilter(this);
  const char* browseTips[2] = {"Browse Source Folder. Right Click to Open Source File",
                               "Browse Target Folder. Right Click to Open Target File"};
  for (int i = 0; i < 2; ++i) {
    m_browse[i] = new QPushButton(tr("..."), box);
    m_browse[i]->setToolTip(tr(browseTips[i]));
    m_browse[i]->setFixedWidth(m_browse[i]->sizeHint().height() + 4);
    m_browse[i]->installEventFilter(this);
  }
  grid->addWidget(m_fileLabels[0], 0, 0);
  grid->addWidget(m_source, 0, 1);
  grid->addWidget(m_browse[0], 0, 2);
  grid->addWidget(m_fileLabels[1], 1, 0);
  grid->addWidget(m_target, 1, 1);
  grid->addWidget(m_browse[1], 1, 2);
  grid->addWidget(m_excludeLabel, 2, 0);
  grid->addWidget(m_exclude, 2, 1);
  grid->addWidget(m_descriptionLabel, 3, 0);
  grid->addWidget(m_description, 3, 1);
  auto* pairRow = new QHBoxLayout;
  m_pairs = new QLabel(box);
  MakeBlue(m_pairs, false);
  m_pairsButton = new QPushButton(tr("&Folder Pairs..."), box);
  m_pairsButton->setToolTip(tr("Click to Manage Folder Pairs"));
  pairRow->addStretch(1);
  pairRow->addWidget(m_pairs);
  pairRow->addWidget(m_pairsButton);
  grid->addLayout(pairRow, 4, 1, 1, 2);
  grid->setColumnStretch(1, 1);
  for (QWidget* field : {static_cast<QWidget*>(m_source), static_cast<QWidget*>(m_target),
                         static_cast<QWidget*>(m_exclude), static_cast<QWidget*>(m_description)})
    field->installEventFilter(this);
  m_source->lineEdit()->installEventFilter(this);
  m_description->lineEdit()->installEventFilter(this);
  return box;
}

QWidget* FormSync::BuildActionBox() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  m_action = new QComboBox(box);
  for (int i = 0; i < kActionCount; ++i) m_action->addItem(QString::fromLatin1(ActionName(i)));
  MakeBlue(m_action, true);
  m_actionLabel = FieldLabel(tr("A&ction:"), m_action, box);
  QFont bold = m_actionLabel->font();
  bold.setBold(true);
  m_actionLabel->setFont(bold);
  m_actionLabel->installEventFilter(this);
  // Room for the Compare All caption from the start, so the toggle moves nothing.
  m_actionLabel->setMinimumWidth(
      QFontMetrics(bold).horizontalAdvance(tr("Action: Compare All")) + 4);
  m_actionDescription = new QLabel(box);
  m_actionDescription->setWordWrap(true);
  MakeBlue(m_actionDescription, false);
  ReserveDescriptionRoom(m_actionDescription);
  m_updateByDate = new QCheckBox(tr("Do not update if the target file is newer than source file"), box);
  m_readOnly = new QCheckBox(tr("Allow update/delete Read-Only files"), box);
  m_ignoreDateCompare = new QCheckBox(tr("Do not compare date/time of files"), box);
  QSizePolicy keep = m_updateByDate->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  m_updateByDate->setSizePolicy(keep);
  // The caption and the list stand at the top of the description's reserved room.
  m_actionLabel->setMinimumHeight(m_action->sizeHint().height());
  grid->addWidget(m_actionLabel, 0, 0, Qt::AlignTop);
  grid->addWidget(m_action, 0, 1, Qt::AlignTop);
  grid->addWidget(m_actionDescription, 0, 2);
  grid->addWidget(m_updateByDate, 1, 1, 1, 2);
  grid->addWidget(m_readOnly, 2, 1, 1, 2);
  grid->addWidget(m_ignoreDateCompare, 3, 1, 1, 2);
  grid->setColumnStretch(2, 1);
  return box;
}

QWidget* FormSync::BuildButtons() {
  auto* box = new QWidget(this);
  auto* row = new QHBoxLayout(box);
  m_credits = new QLabel(tr("\u00a9 2026 The Dorvalin developers"), box);
  m_credits->setToolTip(QStringLiteral("https://www.example.org/dorvalin"));
  m_credits->setCursor(Qt::PointingHandCursor);
  m_credits->installEventFilter(this);
  m_allPairs = new QPushButton(tr("&All Pairs"), box);
  m_allPairs->setToolTip(tr("Preview Actions to be Executed on All Selected Folder Pairs"));
  m_preview = new QPushButton(tr("&Preview"), box);
  m_preview->setToolTip(tr("Preview Actions to be Executed on Current Folder Pair"));
  m_run = new QPushButton(tr("Run >"), box);
  m_run->setToolTip(tr("Execute Action on Current Folder Pair"));
  m_run->setDefault(true);
  for (QPushButton* button : {m_allPairs, m_preview, m_run}) {
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
  }
  m_run->setMinimumWidth(m_run->fontMetrics().horizontalAdvance("Run >  Stop"));
  row->addWidget(m_credits);
  row->addStretch(1);
  row->addWidget(m_allPairs);
  row->addWidget(m_preview);
  row->addWidget(m_run);
  m_allMenu = new QMenu(this);
  QAction* previewAll = m_allMenu->addAction(tr("&Preview All Active Pairs"));
  QFont boldItem = previewAll->font();
  boldItem.setBold(true);
  previewAll->setFont(boldItem);
  m_allMenu->setDefaultAction(previewAll);
  QAction* runAll = m_allMenu->addAction(tr("&Run All Active Pairs"));
  m_allMenu->addSeparator();
  QAction* edit = m_allMenu->addAction(tr("&Edit Active Pairs"));
  const auto ctrl = [] { return QGuiApplication::keyboardModifiers() & Qt::ControlModifier; };
  connect(previewAll, &QAction::triggered, this, [=] { RunSelectedPairs(true, ctrl()); });
  connect(runAll, &QAction::triggered, this, [=] { RunSelectedPairs(false, ctrl()); });
  connect(edit, &QAction::triggered, this, &FormSync::ShowPairList);
  return box;
}

void FormSync::SetTabOrder() {
  QWidget* order[] = {m_source, m_browse[0], m_pairsButton, m_exclude, m_target, m_browse[1],
                      m_description, m_run, m_allPairs, m_preview, m_action,
                      m_ignoreDateCompare, m_updateByDate, m_readOnly};
  for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i) setTabOrder(order[i - 1], order[i]);
}

void FormSync::BuildWindow() {
  setWindowTitle(QStringLiteral("Dorvalin"));
  setWindowIcon(QIcon(LogoPixmap(64, 1.0)));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(BuildTitleBand());
  auto* body = new QVBoxLayout;
  body->setContentsMargins(9, 6, 9, 6);
  QWidget* editor = BuildEditor();
  // On a child, so that the window's own minimum still follows every row's needs.
  editor->setMinimumWidth(fontMetrics().averageCharWidth() * 84 - 18);
  body->addWidget(editor);
  body->addWidget(Line(this));
  body->addWidget(BuildActionBox());
  body->addWidget(Line(this));
  m_progress = new ProgressPanel(this);
  body->addWidget(m_progress);
  body->addWidget(Line(this));
  body->addWidget(BuildButtons());
  layout->addLayout(body, 1);
  SetTabOrder();
}

}  // namespace dorvalin

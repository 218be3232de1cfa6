// The window's controls: the title band, the list, the entry details, the buttons and the
// credits, in Qt layouts; and the context menu with its submenus.

#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/job_model.h"
#include "pairwindow/elided_label.h"
#include "pairwindow/event_relay.h"
#include "pairwindow/form_preview.h"
#include "pairwindow/form_preview_impl.h"
#include "pairwindow/wide_row_delegate.h"
#include "widgets/caption_colour.h"

namespace dorvalin {

namespace {

template <class Label = QLabel>
Label* MakeLabel(QWidget* parent, const char* name, const QString& text = QString()) {
  auto* label = new Label(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  return label;
}

void SetFont(QWidget* widget, qreal scale, bool bold) {
  QFont font = widget->font();
  if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * scale);
  font.setBold(bold);
  widget->setFont(font);
}

// The design's colour where it reads on the widget's background (the white band, or the
// desktop's window colour), else the nearest that does; the blue links may take the palette's own.
void SetTextColour(QWidget* widget, const QColor& colour, const QColor& background) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, ReadableColour(colour, background));
  widget->setPalette(palette);
}

void SetLinkColour(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, LinkBlue(palette));
  widget->setPalette(palette);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  SetFont(button, 1.0, true);
  return button;
}

// The white band at the top behind the title and the description (shpTitle).
QWidget* BuildTitleBand(QWidget* parent, QLabel*& title, ElidedLabel*& description) {
  auto* band = new QWidget(parent);
  band->setObjectName(QStringLiteral("shpTitle"));
  band->setAutoFillBackground(true);
  QPalette palette = band->palette();
  palette.setColor(QPalette::Window, Qt::white);
  band->setPalette(palette);
  title = MakeLabel(band, "lblTitle", QStringLiteral("File & Folders Pairs"));
  SetFont(title, 2.6, true);
  SetTextColour(title, QColor(0xA0, 0xA0, 0xA0), Qt::white);
  description = MakeLabel<ElidedLabel>(band, "lblDescription");
  SetTextColour(description, Qt::black, Qt::white);
  auto* layout = new QVBoxLayout(band);
  layout->setContentsMargins(12, 8, 12, 6);
  layout->setSpacing(2);
  layout->addWidget(title);
  layout->addWidget(description);
  return band;
}

}  // namespace

void FormPreview::BuildWindow() {
  Impl& d = *m_impl;
  setWindowTitle(QStringLiteral("Dorvalin"));
  setObjectName(QStringLiteral("formPreview"));
  QWidget* band = BuildTitleBand(this, d.lblTitle, d.lblDescription);

  d.lstFiles = new QListView(this);
  d.lstFiles->setObjectName(QStringLiteral("lstFiles"));
  d.lstFiles->setUniformItemSizes(true);
  d.lstFiles->setSelectionMode(QAbstractItemView::SingleSelection);
  d.lstFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
  d.lstFiles->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  d.delegate = new WideRowDelegate(d.lstFiles);
  d.lstFiles->setItemDelegate(d.delegate);
  d.lstFiles->setModel(&d.entries);
  d.lstFiles->viewport()->setCursor(Qt::PointingHandCursor);
  d.lstFiles->setToolTip(d.entries.TickCountText());

  d.lblAction = MakeLabel(this, "lblAction");
  SetFont(d.lblAction, 1.2, true);
  SetLinkColour(d.lblAction);
  d.lblTarget = MakeLabel<ElidedLabel>(this, "lblTarget");
  d.lblCredits =
      MakeLabel(this, "lblCredits", QStringLiteral("\u00a9 2026 The Dorvalin developers"));
  d.lblCredits->setToolTip(QStringLiteral("https://www.example.org/dorvalin"));
  QFont link = d.lblCredits->font();
  link.setUnderline(true);
  d.lblCredits->setFont(link);
  SetLinkColour(d.lblCredits);
  d.lblCredits->setCursor(Qt::PointingHandCursor);
  d.lblCredits->installEventFilter(new EventRelay(d.lblCredits, [this](QObject*, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      QDesktopServices::openUrl(QUrl(m_impl->lblCredits->toolTip()));
    return false;
  }));

  d.btnRun = MakeButton(this, "btnRun", QStringLiteral("&Run All"));
  d.btnRun->setToolTip(QStringLiteral("Run selected actions"));
  d.btnRun->setDefault(true);
  d.btnClose = MakeButton(this, "btnClose", QStringLiteral("&Close"));
  connect(d.btnRun, &QPushButton::clicked, this,
          [this] { RunClicked(QGuiApplication::keyboardModifiers()); });
  connect(d.btnClose, &QPushButton::clicked, this, &QDialog::reject);

  auto* details = new QVBoxLayout;
  details->setSpacing(0);
  details->addWidget(d.lblAction);
  details->addWidget(d.lblTarget);
  // The details give way (elided in the middle) before the buttons lose their spacing.
  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(8, 4, 8, 6);
  bottom->setSpacing(8);
  bottom->addWidget(d.lblCredits, 0, Qt::AlignBottom);
  bottom->addSpacing(12);
  bottom->addLayout(details, 1);
  bottom->addWidget(d.btnRun, 0, Qt::AlignBottom);
  bottom->addWidget(d.btnClose, 0, Qt::AlignBottom);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  root->addWidget(band);
  root->addWidget(d.lstFiles, 1);
  root->addLayout(bottom);
  setTabOrder(d.lstFiles, d.btnRun);
  setTabOrder(d.btnRun, d.btnClose);
  // The design size of 8970 x 6510 twips.
  resize(598, 434);
}

void FormPreview::BuildMenu() {
  Impl& d = *m_impl;
  d.mnuMain = new QMenu(this);
  d.mnuMain->setObjectName(QStringLiteral("mnuMain"));
  const auto item = [&](int index, const QString& text) {
    QAction* action = d.mnuMain->addAction(text);
    connect(action, &QAction::triggered, this, [this, index] { OptionClicked(index); });
    d.mnuOption[index] = action;
  };
  const auto separator = [&](int index) { d.mnuOption[index] = d.mnuMain->addSeparator(); };
  const auto pathMenu = [&](int index, const QString& title, const QString& name,
                            const QString& openKey, bool source) {
    QMenu* menu = d.mnuMain->addMenu(title);
    menu->setObjectName(name);
    const QString texts[] = {QStringLiteral("&Open\t") + openKey, QString(),
                             QStringLiteral("&Change Folder..."),
                             QStringLiteral("&Select File...")};
    for (int i = 0; i < 4; ++i) {
      if (i == 1) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(texts[i]);
      connect(action, &QAction::triggered, this,
              [this, i, source] { source ? SourceClicked(i) : TargetClicked(i); });
    }
    d.mnuOption[index] = menu->menuAction();
  };
  item(0, QStringLiteral("&Run All"));
  item(1, QStringLiteral("&Delete\tDel"));
  separator(2);
  pathMenu(3, QStringLiteral("&Source"), QStringLiteral("mnuSource"), QStringLiteral("Ctrl+O"),
           true);
  pathMenu(4, QStringLiteral("&Target"), QStringLiteral("mnuTarget"), QStringLiteral("Ctrl+T"),
           false);
  QMenu* actions = d.mnuMain->addMenu(QStringLiteral("&Change Action"));
  actions->setObjectName(QStringLiteral("mnuAction"));
  d.mnuOption[5] = actions->menuAction();
  for (int i = 0; i < kActionItems; ++i) {
    if (i == 10) {
      d.mnuAction[i] = actions->addSeparator();
      continue;
    }
    const QString text = i < kActionCount        ? QString::fromLatin1(ActionName(i))
                         : i == kUpdateNewerItem ? QStringLiteral("Update Newer")
                                                 : QStringLiteral("Update Read-Only");
    QAction* action = actions->addAction(text);
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, i] { ActionClicked(i); });
    d.mnuAction[i] = action;
  }
  separator(6);
  item(7, QStringLiteral("Select &All\tCtrl+A"));
  item(8, QStringLiteral("Select &None\tCtrl+N"));
  item(9, QStringLiteral("&Invert Selection\tCtrl+I"));
  separator(10);
  item(11, QStringLiteral("Move &Up\tCtrl+F7"));
  item(12, QStringLiteral("Move D&own\tCtrl+F8"));
}

}  // namespace dorvalin

// The main window's looks, offscreen: nothing jumps when labels come and go, no caption is
// clipped, every caption is readable on a light and on a dark palette, and the result of a run
// stays on screen.

#include <QProgressBar>

#include "support/qt_test_env.h"
#include "mainwindow/form_sync_fixture.h"
#include "session/window_texts.h"

using namespace dorvalin;
using namespace dorvalin::testing;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QList<int> BarWidths(QWidget& w) {
  QList<int> widths;
  for (QProgressBar* bar : w.findChildren<QProgressBar*>()) widths << bar->width();
  return widths;
}

void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    QTest::qWait(5);
  }
}

QLabel* LabelShowing(QWidget& w, const QString& text) {
  for (QLabel* label : w.findChildren<QLabel*>())
    if (label->text() == text) return label;
  return nullptr;
}

// Every visible caption of `w` against the background it stands on.
void CheckContrast(QWidget& w, const char* when) {
  for (QWidget* child : w.findChildren<QWidget*>()) {
    if (!child->isVisible() || !child->isEnabled()) continue;
    const QPalette& p = child->palette();
    QColor text, back;
    QString caption;
    if (auto* label = qobject_cast<QLabel*>(child); label && !label->text().isEmpty()) {
      text = p.color(QPalette::WindowText), back = BackgroundOf(child), caption = label->text();
    } else if (auto* box = qobject_cast<QCheckBox*>(child)) {
      text = p.color(QPalette::WindowText), back = BackgroundOf(child), caption = box->text();
    } else if (auto* list = qobject_cast<QComboBox*>(child)) {
      text = p.color(QPalette::Text), caption = list->currentText();
      back = p.color(list->isEditable() ? QPalette::Base : QPalette::Button);
    } else {
      continue;
    }
    const double ratio = Contrast(text, back);
    const QByteArray what = QString("%1: \"%2\" %3 on %4 is %5:1")
                                .arg(when, caption, text.name(), back.name())
                                .arg(ratio, 0, 'f', 2)
                                .toUtf8();
    QVERIFY2(ratio >= 4.5, what.constData());
  }
}

}  // namespace

class FormSyncLayoutTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WindowFixture> m_fixture;
  QPalette m_palette;

  FormSync& Open(const std::string& settings) {
    m_fixture.reset();
    m_fixture = std::make_unique<WindowFixture>(settings);
    [&] { QVERIFY(m_fixture->active); }();
    Settle();
    return *m_fixture->window;
  }

 private slots:
  void initTestCase() { m_palette = QApplication::palette(); }
  void cleanup() {
    m_fixture.reset();
    QApplication::setPalette(m_palette);
  }

  // Labels that come and go keep their room from the start: the window and its bars keep
  // their size when "New Pair" shows, when a run ends, and while the counters grow.
  void nothingJumpsWhenLabelsComeAndGo() {
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    WriteFile(src + "a", "1");
    FormSync& w = Open("");
    const QSize size = w.size();
    const QList<int> bars = BarWidths(w);
    TypeInto(w, kSourceTip, src);
    TypeInto(w, kTargetTip, dst);
    Settle();
    QCOMPARE(Q(w.Model().PairLabel()), QString("New Pair"));
    QCOMPARE(w.size(), size);
    ClickOn(Captioned<QPushButton>(w, "Run >"));
    Settle();
    QCOMPARE(Q(w.Progress().CaptionText(Caption::lblCopying)), QString("1 File Copied"));
    QCOMPARE(w.size(), size);
    QCOMPARE(BarWidths(w), bars);
    ProgressPanel& p = w.Progress();
    p.SetElapsed(QStringLiteral("59 Mins 59 Secs"));
    p.SetCaption(Caption::lblTotalFiles, "12,345 of 67,890 Items");
    p.SetCaption(Caption::lblTimeRemaining, "3 Mins 10 Secs Remaining");
    p.SetCaption(Caption::lblProgress, "100%");
    p.SetVisible(Caption::lblDelete, true);
    p.SetVisible(Caption::lblDeleted, true);
    p.SetCaption(Caption::lblDelete, "1,234 Files");
    Settle();
    QCOMPARE(w.size(), size);
    QCOMPARE(BarWidths(w), bars);
  }

  // Every action's description shows whole: the label is as high as its wrapped text.
  void everyActionDescriptionShowsWhole() {
    FormSync& w = Open("");
    const int width = w.width();
    for (int action = 0; action < kActionCount; ++action) {
      w.Model().SelectAction(action);
      Settle();
      const QString text = Q(GetActionDescription(action));
      QLabel* label = LabelShowing(w, text);
      QVERIFY2(label, qPrintable(text));
      const int needed = label->heightForWidth(label->contentsRect().width());
      const int room = label->contentsRect().height();
      QVERIFY2(room >= needed, qPrintable(QString("%1: %2 < %3").arg(text).arg(room).arg(needed)));
      QCOMPARE(w.width(), width);
    }
  }

  // Compare All lengthens the action's caption; the option boxes keep their whole captions.
  void compareAllKeepsTheOptionCaptionsWhole() {
    FormSync& w = Open("");
    QLabel* caption = nullptr;
    for (QLabel* label : w.findChildren<QLabel*>())
      if (label->text() == "A&ction:") caption = label;
    QVERIFY(caption);
    const QSize size = w.size();
    DoubleClickOn(caption);
    Settle();
    QCOMPARE(caption->text(), QString("A&ction: Compare All"));
    QCOMPARE(w.size(), size);
    for (QCheckBox* box : w.findChildren<QCheckBox*>())
      QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(box->text()));
  }

  void everyCaptionIsReadable_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light palette") << false;
    QTest::newRow("dark palette") << true;
  }
  void everyCaptionIsReadable() {
    QFETCH(bool, dark);
    if (dark) QApplication::setPalette(DarkPalette());
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    WriteFile(src + "a", "1");
    FormSync& w = Open(StoreText("Count=1\nSource1=" + src + "\nTarget1=" + dst +
                                 "\nDescription1=Publish src\n"));
    w.Model().SelectPair(0);
    Settle();
    CheckContrast(w, "idle");
    ClickOn(Captioned<QPushButton>(w, "Run >"));
    Settle();
    QVERIFY(w.Progress().CopyingIsLink());
    CheckContrast(w, "after a run");
    if (!dark) {  // the design's blue where it reads well
      QCOMPARE(Captioned<QLabel>(w, "&Source:")->palette().color(QPalette::WindowText),
               QColor(0, 0, 255));
    }
  }

  // A run of the pair list leaves its result in the main window.
  void aRunFromThePairListLeavesItsResult() {
    const std::string s1 = MakeTempFolder("s1"), t1 = MakeTempFolder("t1");
    const std::string s2 = MakeTempFolder("s2"), t2 = MakeTempFolder("t2");
    WriteFile(s2 + "two", "2");
    FormSync& w = Open(StoreText("Count=2\nSource1=" + s1 + "\nTarget1=" + t1 +
                                 "\nSelect1=False\nSource2=" + s2 + "\nTarget2=" + t2 + "\n"));
    w.Model().SelectPair(0);
    ClickOn(FieldWidget(w, kSourceTip));
    OnNextWindow<FormPreview>([](FormPreview*) { PressKey(Qt::Key_Return); });  // Run All
    PressKey(Qt::Key_F2);
    QVERIFY(Exists(t2 + "two"));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    ProgressPanel& p = w.Progress();
    QCOMPARE(Q(p.CaptionText(Caption::lblCopying)), QString("1 File Copied"));
    QCOMPARE(Q(p.CaptionText(Caption::lblWrite)), QString("1 bytes  1 File"));
    // Changing the pair by hand clears it.
    ClickOn(FieldWidget(w, kSourceTip));
    PressKey(Qt::Key_PageDown);
    QCOMPARE(Q(p.CaptionText(Caption::lblCopying)), QString());
  }
};

DORVALIN_QTEST_MAIN(FormSyncLayoutTest)
#include "form_sync_layout_test.moc"

// What the user types into the main window is what runs: a folder target typed without its
// separator is that folder, and a stored pair whose action number is none of the ten runs
// nothing. Keys and clicks go to the focus widget through the window, offscreen.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "core/engine.h"
#include "mainwindow/form_sync.h"
#include "pairwindow/form_preview.h"
#include "support/qt_test_env.h"
#include "support/temp_tree.h"

using namespace dorvalin;
using namespace dorvalin::testing;

namespace {

QLineEdit* FieldEdit(FormSync& w, const char* tip) {
  for (QLineEdit* edit : w.findChildren<QLineEdit*>())
    if ((edit->parentWidget() && edit->parentWidget()->toolTip().startsWith(tip)) ||
        edit->toolTip().startsWith(tip))
      return edit;
  return nullptr;
}

QPushButton* Button(FormSync& w, const QString& text) {
  for (QPushButton* b : w.findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

// Clicks into a field, selects what it holds and types `text` into whatever has the focus; a
// completion the field offers (selected after the typed text) is refused with Delete.
void TypeInto(QLineEdit* field, const std::string& text) {
  QTest::mouseClick(field, Qt::LeftButton);
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(focus, QString::fromStdString(text));
  if (field->hasSelectedText()) QTest::keyClick(focus, Qt::Key_Delete);
}

// Answers every message box with OK as soon as it is shown, keeping its text.
class BoxAnswerer {
 public:
  BoxAnswerer() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
          texts.push_back(box->text().toStdString());
          box->button(QMessageBox::Ok)->click();
        }
    });
    m_timer.start(0);
  }
  std::vector<std::string> texts;

 private:
  QTimer m_timer;
};

}  // namespace

class TypedPairWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<SettingsStore> m_store;
  std::unique_ptr<EditorModel> m_model;
  std::unique_ptr<FormSync> m_window;

  FormSync& Open(const std::string& settings) {
    m_window.reset();
    m_model.reset();
    WriteFile(SettingsStore::DefaultPath(), settings);
    m_store = std::make_unique<SettingsStore>(SettingsStore::DefaultPath());
    m_model = std::make_unique<EditorModel>(*m_store);
    m_model->Load();
    m_window = std::make_unique<FormSync>(*m_model);
    m_window->SetPairWindows(MakePairWindows(m_window.get(), *m_model, m_window->SyncEngine()));
    m_window->show();
    (void)QTest::qWaitForWindowExposed(m_window.get());
    return *m_window;
  }

 private slots:
  void cleanup() {
    m_window.reset();
    m_model.reset();
    m_store.reset();
  }

  void folderTargetWithoutItsSeparatorIsThatFolder() {
    struct Case {
      const char* made;     // what backup/Photos is before the run: "", "file" or "folder"
      const char* warning;  // {B} stands for the backup folder; "" for none
      std::vector<std::string> landed;
    } cases[] = {
        {"", "{B}Photos does not exist.", {}},
        {"file", "Target is a file, not a folder: {B}Photos", {"Photos"}},
        {"folder", "", {"Photos/", "Photos/p.jpg"}},
    };
    for (const Case& c : cases) {
      FormSync& w = Open("");
      const std::string src = MakeTempFolder("src"), backup = MakeTempFolder("backup");
      WriteFile(src + "p.jpg", "p");
      if (std::string(c.made) == "file") WriteFile(backup + "Photos", "a file");
      if (std::string(c.made) == "folder") MakeFolder(backup + "Photos");
      TypeInto(FieldEdit(w, "Enter Source"), src);
      TypeInto(FieldEdit(w, "Enter Target"), backup + "Photos");
      QCOMPARE(FieldEdit(w, "Enter Target")->text(), QString::fromStdString(backup + "Photos"));
      BoxAnswerer answerer;
      QTest::mouseClick(Button(w, "Run >"), Qt::LeftButton);
      std::string warning = c.warning;
      if (!warning.empty()) warning.replace(warning.find("{B}"), 3, backup);
      QCOMPARE(answerer.texts,
               warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{warning});
      QCOMPARE(RelativeEntries(backup), c.landed);
      QCOMPARE(RelativeEntries(src), std::vector<std::string>{"p.jpg"});
    }
  }

  void storedActionOutsideTheTenShowsNoneAndRunsNothing() {
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    WriteFile(src + "a.txt", "a");
    FormSync& w = Open("[MRU]\nCount=1\nSource1=" + src + "\nTarget1=" + dst +
                       "\nAction1=12\n[Settings]\nSource=" + src + "\nTarget=" + dst + "\n");
    QCOMPARE(w.Model().CurrentPair(), 0);
    QComboBox* action = nullptr;
    for (QComboBox* box : w.findChildren<QComboBox*>())
      if (!box->isEditable()) action = box;
    QVERIFY(action);
    QCOMPARE(action->currentIndex(), -1);
    BoxAnswerer answerer;
    QTest::mouseClick(Button(w, "Run >"), Qt::LeftButton);
    QCOMPARE(answerer.texts, std::vector<std::string>{"unknown action 12"});
    QVERIFY(RelativeEntries(dst).empty());
    QVERIFY(ReadFile(w.SyncEngine().log.Path()).find("\nError: unknown action 12\n") !=
            std::string::npos);
  }
};

DORVALIN_QTEST_MAIN(TypedPairWindowTest)
#include "typed_pair_window_test.moc"

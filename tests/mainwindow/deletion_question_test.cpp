// The main window asks before a Refresh moves most of a backup to the trash: the answer given in
// the box decides what the disk holds afterwards.

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include "mainwindow/form_sync.h"
#include "pairwindow/form_preview.h"
#include "support/qt_test_env.h"
#include "support/temp_tree.h"

using namespace dorvalin;
using namespace dorvalin::testing;

namespace {

// Clicks the button called `text` of the next message box as soon as it is shown, and notes
// the question it asked.
void AnswerNextBox(const QString& text, QString* question) {
  QTimer::singleShot(10, [text, question] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return AnswerNextBox(text, question);  // not shown yet
    *question = box->text();
    for (QAbstractButton* b : box->buttons())
      if (b->text() == text) return b->click();
    box->reject();  // some other box: the question compared below tells what it was
  });
}

// Presses `key` on the focus widget of the next message box, as a user who answers without
// reading would, and notes the question.
void PressOnNextBox(Qt::Key key, QString* question) {
  QTimer::singleShot(10, [key, question] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return PressOnNextBox(key, question);
    *question = box->text();
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, key);
  });
}

}  // namespace

class DeletionQuestionTest : public QObject {
  Q_OBJECT

  std::string m_source, m_target;
  std::unique_ptr<SettingsStore> m_store;
  std::unique_ptr<EditorModel> m_model;
  std::unique_ptr<FormSync> m_window;

  // A stored Refresh whose source kept 10 of 130 files; runs it by Enter, as a user would.
  void RunRefreshAnswering(const QString& answer, QString* question) {
    RunRefresh([&] { AnswerNextBox(answer, question); });
  }

  template <typename Answer>
  void RunRefresh(Answer answer) {
    m_source = MakeTempFolder("src");
    m_target = MakeTempFolder("dst");
    for (int i = 0; i < 10; ++i) WriteFile(m_source + "kept" + std::to_string(i), "k");
    for (int i = 0; i < 10; ++i) WriteFile(m_target + "kept" + std::to_string(i), "k");
    for (int i = 0; i < 120; ++i) WriteFile(m_target + "lost" + std::to_string(i), "l");
    WriteFile(SettingsStore::DefaultPath(), "[MRU]\nCount=1\nSource1=" + m_source +
                                                "\nTarget1=" + m_target + "\nAction1=3\n");
    m_store = std::make_unique<SettingsStore>(SettingsStore::DefaultPath());
    m_model = std::make_unique<EditorModel>(*m_store);
    m_model->Load();
    m_model->SelectPair(0);
    m_window = std::make_unique<FormSync>(*m_model);
    m_window->SetPairWindows(MakePairWindows(m_window.get(), *m_model, m_window->SyncEngine()));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    answer();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }

 private slots:
  void cleanup() {
    m_window.reset();
    m_model.reset();
    m_store.reset();
  }

  void skippingTheDeletionsKeepsTheBackup() {
    QString question;
    RunRefreshAnswering("Skip the deletions", &question);
    QCOMPARE(question, "This Refresh would move 120 of 130 files in " +
                           QString::fromStdString(m_target) + " to the trash.");
    QVERIFY(Exists(m_target + "lost0"));
    QVERIFY(Exists(m_target + "lost119"));
    QCOMPARE(m_window->SyncEngine().state.FailureCount, 1);
  }

  // Enter and Escape on the box both keep the backup: skipping is the default.
  void enterOrEscapeOnTheBoxSkipsTheDeletions() {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
      QString question;
      RunRefresh([&] { PressOnNextBox(key, &question); });
      QVERIFY(question.startsWith("This Refresh would move 120 of 130 files"));
      QVERIFY(Exists(m_target + "lost0"));
      QVERIFY(Exists(m_target + "lost119"));
      QVERIFY(Exists(m_target + "kept9"));
      cleanup();
    }
  }

  void movingToTheTrashCarriesThemOut() {
    QString question;
    RunRefreshAnswering("Move to Trash", &question);
    QVERIFY(!question.isEmpty());
    QVERIFY(!Exists(m_target + "lost0"));
    QVERIFY(Exists(m_target + "kept0"));
    QCOMPARE(m_window->SyncEngine().state.FailureCount, 0);
  }
};

DORVALIN_QTEST_MAIN(DeletionQuestionTest)
#include "deletion_question_test.moc"

// Saves pictures of Dorvalin's windows over a small made-up home (Photos, Documents and a
// backup disk), for the README and for anyone who wants to look at the windows without a desktop.
// Run by scripts/screenshot, which gives it a home of its own.

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "mainwindow/form_sync.h"
#include "pairwindow/form_preview.h"
#include "session/editor_model.h"
#include "storage/settings_store.h"

namespace {

void Write(const std::string& path, const std::string& text) {
  QDir().mkpath(QString::fromStdString(path.substr(0, path.rfind('/'))));
  std::ofstream(path, std::ios::binary) << text;
}

// Photos to publish, documents with deep folders to sync, music; their targets on a backup
// disk under `media`; three stored pairs.
void MakeFixture(const std::string& home, const std::string& media) {
  const std::string photos = home + "/Photos/", backup = media + "/Backup/";
  for (int i = 1; i <= 5; ++i)
    Write(photos + "holiday-" + std::to_string(i) + ".jpg", std::string(size_t(300000 * i), 'p'));
  const std::string deep = home + "/Documents/Projects/2026/Garden Renovation/Quotes and Invoices/";
  Write(deep + "Invoice 2026-03 from the landscape architect (signed copy).pdf", "pdf");
  Write(deep + "Quote for the new terrace and the drainage along the north wall.pdf", "pdf");
  Write(home + "/Documents/Letters/Letter to the insurance about the storm damage.odt", "odt");
  QDir().mkpath(QString::fromStdString(backup + "Photos"));
  QDir().mkpath(QString::fromStdString(backup + "Documents"));
  Write(home + "/.config/Dorvalin/Dorvalin.conf",
        "[MRU]\nCount=3\nSource1=" + photos + "\nTarget1=" + backup + "Photos/" +
            "\nExclude1=*.tmp;*/cache/\nDescription1=Publish Photos\nAction1=0\n"
            "Source2=" + home + "/Documents/\nTarget2=" + backup + "Documents/" +
            "\nDescription2=Sync Documents\nAction2=2\n"
            "Source3=" + home + "/Music/\nTarget3=" + backup + "Music/" +
            "\nDescription3=Refresh Music\nAction3=3\nSelect3=False\n"
            "[Settings]\nSource=" + photos + "\nTarget=" + backup + "Photos/\n");
}

void Save(QWidget& widget, const QString& file) {
  widget.grab().save(file);
  printf("%s\n", file.toLocal8Bit().constData());
}

// Pictures the next modal window once it is up, then closes it.
void SaveNextModal(const QString& file) {
  QTimer::singleShot(500, [file] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      Save(*modal, file);
      modal->close();
    }
  });
}

QPalette DarkPalette() {
  QPalette p;
  const QColor window(45, 45, 48), base(30, 30, 30), text(230, 230, 230);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, QColor(60, 60, 64));
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Link, QColor(90, 160, 255));
  p.setColor(QPalette::Highlight, QColor(42, 100, 180));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
  return p;
}

// A main window over the settings file, shown at its natural size.
struct Window {
  Window() : store(dorvalin::SettingsStore::DefaultPath()), model(store) {
    model.Load();
    window = std::make_unique<dorvalin::FormSync>(model);
    window->SetPairWindows(dorvalin::MakePairWindows(window.get(), model, window->SyncEngine()));
    window->show();
    window->resize(window->sizeHint());
    QApplication::processEvents();
  }
  dorvalin::SettingsStore store;
  dorvalin::EditorModel model;
  std::unique_ptr<dorvalin::FormSync> window;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: %s DIR SUFFIX MEDIA\n", argv[0]);
    return 2;
  }
  const QString dir = argv[1], suffix = argv[2];
  QApplication app(argc, argv);
  MakeFixture(getenv("HOME"), argv[3]);
  {
    Window w;
    Save(*w.window, dir + "/main-idle" + suffix + ".png");
    SaveNextModal(dir + "/preview-list" + suffix + ".png");
    w.window->PreviewClicked();
    dorvalin::FormPreview pairs(w.window.get(), w.model, w.window->SyncEngine());
    pairs.FillList();
    pairs.show();
    QApplication::processEvents();
    Save(pairs, dir + "/pair-list" + suffix + ".png");
    pairs.hide();
    w.window->RunClicked();
    QApplication::processEvents();
    Save(*w.window, dir + "/main-after-run" + suffix + ".png");
    // The Documents pair, whose paths are long.
    w.model.SelectPair(1);
    SaveNextModal(dir + "/preview-long-paths" + suffix + ".png");
    w.window->PreviewClicked();
  }
  QApplication::setPalette(DarkPalette());
  Window dark;
  dark.model.SelectPair(1);
  dark.window->RunClicked();
  QApplication::processEvents();
  Save(*dark.window, dir + "/main-dark" + suffix + ".png");
  return 0;
}

// Saves pictures of Dorvalin's windows over a small made-up pair list, for the README and for
// anyone who wants to look at the windows without a desktop. Run by scripts/screenshot.

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "mainwindow/form_sync.h"
#include "session/editor_model.h"
#include "pairwindow/form_preview.h"
#include "storage/settings_store.h"

namespace {

void Write(const std::string& path, const std::string& text) {
  QDir().mkpath(QString::fromStdString(path.substr(0, path.rfind('/'))));
  std::ofstream(path, std::ios::binary) << text;
}

// A home with three stored pairs and a photo folder to publish.
std::string MakeFixture(const std::string& home) {
  const std::string photos = home + "/Photos/", backup = home + "/Backup/Photos/";
  for (int i = 1; i <= 5; ++i)
    Write(photos + "holiday-" + std::to_string(i) + ".jpg", std::string(size_t(300000 * i), 'p'));
  QDir().mkpath(QString::fromStdString(backup));
  Write(home + "/.config/Dorvalin/Dorvalin.conf",
        "[MRU]\nCount=3\nSource1=" + photos + "\nTarget1=" + backup +
            "\nExclude1=*.tmp;*/cache/\nDescription1=Publish Photos\nAction1=0\n"
            "Source2=" + home + "/Documents/\nTarget2=/media/usb/Documents/\n"
            "Description2=Sync Documents\nAction2=2\n"
            "Source3=" + home + "/Music/\nTarget3=/media/usb/Music/\n"
            "Description3=Refresh Music\nAction3=3\nSelect3=False\n"
            "[Settings]\nSource=" + photos + "\nTarget=" + backup + "\n");
  return photos;
}

void Save(QWidget& widget, const QString& file) {
  widget.grab().save(file);
  printf("%s\n", file.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s DIR SUFFIX\n", argv[0]);
    return 2;
  }
  const QString dir = argv[1], suffix = argv[2];
  QApplication app(argc, argv);
  MakeFixture(getenv("HOME"));
  dorvalin::SettingsStore store(dorvalin::SettingsStore::DefaultPath());
  dorvalin::EditorModel model(store);
  model.Load();
  dorvalin::FormSync window(model);
  window.SetPairWindows(dorvalin::MakePairWindows(&window, model, window.SyncEngine()));
  window.show();
  window.resize(window.sizeHint());
  QApplication::processEvents();
  Save(window, dir + "/main-idle" + suffix + ".png");
  // The preview list is modal: picture it and close it once it is up.
  QTimer::singleShot(500, [&] {
    if (QWidget* preview = QApplication::activeModalWidget()) {
      Save(*preview, dir + "/preview-list" + suffix + ".png");
      preview->close();
    }
  });
  window.PreviewClicked();
  dorvalin::FormPreview pairs(&window, model, window.SyncEngine());
  pairs.FillList();
  pairs.show();
  QApplication::processEvents();
  Save(pairs, dir + "/pair-list" + suffix + ".png");
  pairs.hide();
  window.RunClicked();
  QApplication::processEvents();
  Save(window, dir + "/main-after-run" + suffix + ".png");
  return 0;
}

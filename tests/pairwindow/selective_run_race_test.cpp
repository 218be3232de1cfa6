// The selective run of a preview while another program swaps a folder of the target (or of the
// source, for a Move) for a link to a folder outside both trees, for another folder, or removes
// it, at a random moment: nothing outside the trees is written, stamped or trashed, and every
// ticked entry is done where it belongs or has a failure line.

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <thread>

#include "support/qt_test_env.h"
#include "pairwindow/preview_fixture.h"

using namespace dorvalin;
using namespace dorvalin::testing;

namespace {

constexpr int kFiles = 120;

std::string Name(int i) { return "f" + std::to_string(1000 + i) + ".txt"; }
std::string Content(int i) { return "file " + std::to_string(i) + std::string(300, 'y'); }

bool IsLink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string InFolder(const std::string& folder, const std::string& name) {
  if (IsLink(folder) || !Exists(folder + "/" + name)) return "";
  return ReadFile(folder + "/" + name);
}

struct Round {
  int action;
  int swap;  // 0: a link to the outside folder, 1: another folder, 2: removed
  unsigned delayUs;
};

// Swaps `victim` once the run has changed it (or after a while).
void Attack(const std::string& victim, const std::string& outside, const Round& r,
            std::atomic<bool>& done) {
  struct stat before, now;
  lstat(victim.c_str(), &before);
  for (int waited = 0; !done && waited < 20000; ++waited) {
    if (lstat(victim.c_str(), &now) == 0 &&
        (now.st_mtim.tv_sec != before.st_mtim.tv_sec ||
         now.st_mtim.tv_nsec != before.st_mtim.tv_nsec))
      break;
    usleep(100);
  }
  usleep(r.delayUs);
  if (r.swap == 2) {
    std::error_code ignored;
    std::filesystem::remove_all(victim, ignored);
    return;
  }
  if (rename(victim.c_str(), (victim + ".away").c_str()) != 0) return;
  if (r.swap == 0) symlink(outside.substr(0, outside.size() - 1).c_str(), victim.c_str());
  else mkdir(victim.c_str(), 0755);
}

}  // namespace

class SelectiveRunRaceTest : public QObject {
  Q_OBJECT

 private slots:
  void nothingOutsideTheTreesChangesAndEveryTickedEntryIsDoneOrFailed() {
    std::mt19937 random(unsigned(time(nullptr)) ^ unsigned(getpid()));
    for (int action : {kPublish, kRefresh, kMove}) {
      for (int swap = 0; swap < 3; ++swap) {
        for (unsigned delay : {0u, 500u, 3000u}) RunRound({action, swap, delay + unsigned(random() % 200)});
      }
    }
  }

 private:
  void RunRound(const Round& r) {
    PreviewFixture f;
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    const std::string outside = MakeTempFolder("outside");
    const bool refresh = r.action == kRefresh;
    MakeFolder(src + "victim");
    for (int i = 0; i < kFiles; ++i) {
      WriteFile(outside + Name(i), "outside");
      WriteFile((refresh ? dst : src) + "victim/" + Name(i), Content(i));
    }
    const std::string outsideBefore = ListTree(outside);
    // Move takes from the source's folder; the others write into or trash from the target's.
    const std::string root = r.action == kMove ? src : dst;
    const std::string seen = "action " + std::to_string(r.action) + " swap " +
                             std::to_string(r.swap) + " after " + std::to_string(r.delayUs) +
                             " us";
    f.Type(src, dst, r.action);
    std::atomic<bool> done{false};
    std::thread attacker;
    f.host->onPreview = [&](FormPreview& w) {
      attacker = std::thread([&] { Attack(root + "victim", outside, r, done); });
      w.RunClicked(Qt::NoModifier);
    };
    f.Preview();
    done = true;
    if (attacker.joinable()) attacker.join();
    QVERIFY2(ListTree(outside) == outsideBefore, (seen + "\n" + f.Log()).c_str());
    if (r.swap == 2) return;  // what was there went with the folder
    const std::string log = f.Log();
    for (int i = 0; i < kFiles && !refresh; ++i) {
      if (log.find("victim/" + Name(i) + "\n") != std::string::npos &&
          log.find("Failed: ") != std::string::npos &&
          (log.find("Failed: " + dst + "victim/" + Name(i) + "\n") != std::string::npos ||
           log.find("Failed: " + src + "victim/" + Name(i) + "\n") != std::string::npos))
        continue;
      const std::string where = InFolder(dst + "victim", Name(i)) +
                                InFolder(dst + "victim.away", Name(i));
      const std::string left = r.action == kMove ? InFolder(src + "victim", Name(i)) +
                                                       InFolder(src + "victim.away", Name(i))
                                                 : "";
      QVERIFY2(where == Content(i) || left == Content(i), (seen + " " + Name(i) + "\n" + log).c_str());
    }
  }
};

DORVALIN_QTEST_MAIN(SelectiveRunRaceTest)

#include "selective_run_race_test.moc"

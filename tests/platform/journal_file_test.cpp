// The copier's journal file: appends of several processes at once and rewrites meanwhile lose
// no record, and a rewrite never drops what was appended after the file was read.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "platform/journal_file.h"
#include "support/temp_tree.h"

namespace dorvalin::platform {
namespace {

std::set<std::string> Records(const std::string& bytes) {
  std::set<std::string> records;
  for (size_t start = 0; start < bytes.size();) {
    const size_t end = bytes.find('\0', start);
    if (end == std::string::npos) break;
    records.insert(bytes.substr(start, end - start));
    start = end + 1;
  }
  return records;
}

TEST(JournalFile, AppendsOfSeveralProcessesSurviveRewrites) {
  const std::string path = testing::MakeTempFolder("journal") + "state/Dorvalin/Unfinished";
  constexpr int kWriters = 4, kEach = 200;
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      bool ok = true;
      for (int i = 0; i < kEach; ++i)
        ok = AppendDurably(path, "w" + std::to_string(w) + "-" + std::to_string(i) + '\0') && ok;
      _exit(ok ? 0 : 1);
    }
    writers.push_back(pid);
  }
  // Meanwhile, until every writer is done: read, and rewrite with what was read; a rewrite that
  // would drop an append made since the read must not happen. (How many go through depends on
  // how the processes interleave.)
  int rewrites = 0;
  for (size_t done = 0; done < writers.size();) {
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    rewrites += RewriteIfUnchanged(path, bytes.size(), bytes);
    for (pid_t& pid : writers) {
      int status = 0;
      if (pid <= 0 || waitpid(pid, &status, WNOHANG) != pid) continue;
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      pid = 0;
      ++done;
    }
  }
  RecordProperty("rewrites", rewrites);
  // With nobody appending, a rewrite goes through, and keeps what it was given.
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_TRUE(RewriteIfUnchanged(path, bytes.size(), bytes));
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  const std::set<std::string> records = Records(bytes);
  EXPECT_EQ(records.size(), size_t(kWriters * kEach));
  for (int w = 0; w < kWriters; ++w)
    for (int i = 0; i < kEach; ++i)
      EXPECT_EQ(records.count("w" + std::to_string(w) + "-" + std::to_string(i)), 1u);
}

TEST(JournalFile, ARewriteAfterAnAppendIsRefused) {
  const std::string path = testing::MakeTempFolder("journal") + "Unfinished";
  ASSERT_TRUE(AppendDurably(path, std::string("first") + '\0'));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  ASSERT_TRUE(AppendDurably(path, std::string("second") + '\0'));
  EXPECT_FALSE(RewriteIfUnchanged(path, bytes.size(), ""));
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(Records(bytes), (std::set<std::string>{"first", "second"}));
  EXPECT_TRUE(RewriteIfUnchanged(path, bytes.size(), ""));
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, "");
}

}  // namespace
}  // namespace dorvalin::platform

#include "platform/environment.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/temp_tree.h"

namespace dorvalin::platform {
namespace {

TEST(ExpandHome, OnlyATildeThatStartsThePathMeansHome) {
  const std::string home = getenv("HOME");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"~", home},
      {"~/", home + "/"},
      {"~/a b/c", home + "/a b/c"},
      {"~user/a", "~user/a"},
      {"a/~/b", "a/~/b"},
      {"/abs/~", "/abs/~"},
      {"", ""},
  };
  for (const auto& [typed, expanded] : cases) EXPECT_EQ(ExpandHome(typed), expanded) << typed;
}

TEST(MakeAbsolute, PutsTheCurrentFolderBeforeARelativePath) {
  const std::string folder = testing::MakeTempFolder("cwd");  // ends with "/"
  ASSERT_EQ(chdir(folder.c_str()), 0);
  const std::string home = getenv("HOME");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"rel/x", folder + "rel/x"},
      {"rel/", folder + "rel/"},
      {"./x", folder + "x"},
      {".", folder},
      {"/abs/x/", "/abs/x/"},
      {"~/x", home + "/x"},
  };
  for (const auto& [given, absolute] : cases) EXPECT_EQ(MakeAbsolute(given), absolute) << given;
}

TEST(HasDisplay, NeedsADisplayAndARealPlatformPlugin) {
  struct Case {
    const char* display;
    const char* wayland;
    const char* qpa;
    bool expected;
  };
  const std::vector<Case> cases = {
      {nullptr, nullptr, nullptr, false},
      {":0", nullptr, nullptr, true},
      {nullptr, "wayland-0", nullptr, true},
      {"", "", nullptr, false},
      {":0", nullptr, "xcb", true},
      {":0", nullptr, "offscreen", false},
      {nullptr, "wayland-0", "minimal", false},
  };
  auto set = [](const char* name, const char* value) {
    value ? setenv(name, value, 1) : unsetenv(name);
  };
  for (const Case& c : cases) {
    set("DISPLAY", c.display);
    set("WAYLAND_DISPLAY", c.wayland);
    set("QT_QPA_PLATFORM", c.qpa);
    EXPECT_EQ(HasDisplay(), c.expected)
        << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " "
        << (c.qpa ? c.qpa : "-");
  }
  set("DISPLAY", nullptr);
  set("WAYLAND_DISPLAY", nullptr);
  set("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace
}  // namespace dorvalin::platform

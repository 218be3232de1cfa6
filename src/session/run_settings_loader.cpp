#include "session/run_settings_loader.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "core/engine.h"
#include "storage/settings_store.h"

namespace dorvalin {

namespace {

int64_t ReadWhole(const SettingsStore& store, const char* key, int64_t fallback) {
  const std::string text = store.Get("Settings", key, "");
  if (text.empty()) return fallback;
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < 0) return fallback;
  return value;
}

}  // namespace

void LoadRunSettings(Engine& engine, const SettingsStore& store) {
  const RunSettings defaults;
  engine.settings.deleteGuardPercent =
      ReadWhole(store, "DeleteGuardPercent", defaults.deleteGuardPercent);
  engine.settings.deleteGuardFiles = ReadWhole(store, "DeleteGuardFiles", defaults.deleteGuardFiles);
  engine.settings.keepLogs = ReadWhole(store, "KeepLogs", defaults.keepLogs);
  engine.settings.copyWorkers = ReadWhole(store, "Workers", defaults.copyWorkers);
}

}  // namespace dorvalin

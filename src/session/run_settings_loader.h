#pragma once
// Reads the [Settings] keys a run uses besides the pair in hand, afresh at each run's start, so
// an edit of the settings file between two runs takes effect.

namespace dorvalin {

struct Engine;
class SettingsStore;

// Sets the engine's run settings from `store`: DeleteGuardPercent (default 50),
// DeleteGuardFiles (default 100), KeepLogs (default 10) and Workers (0, the default: the
// copier's own choice); a value that is not a whole number keeps its default. What the command
// line allowed for this run (--allow-deletions) is kept.
void LoadRunSettings(Engine& engine, const SettingsStore& store);

}  // namespace dorvalin

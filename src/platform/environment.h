#pragma once
// The user's folders and the process's surroundings.

#include <cstdint>
#include <string>

namespace dorvalin::platform {

// $HOME (or the password database's entry), without a trailing separator.
std::string HomeFolder();
// $XDG_CONFIG_HOME or ~/.config; $XDG_STATE_HOME or ~/.local/state.
std::string ConfigHome();
std::string StateHome();

// A path typed as "~/..." means the home folder; "~" alone too. Other paths come back unchanged.
std::string ExpandHome(const std::string& path);
// Expands "~/" and makes a relative path absolute against the current folder (no other
// normalisation; a trailing separator is kept).
std::string MakeAbsolute(const std::string& path);

// Whether a window can be shown: DISPLAY or WAYLAND_DISPLAY is set and QT_QPA_PLATFORM is not
// "offscreen" or "minimal".
bool HasDisplay();

// Milliseconds of a monotonic clock.
int64_t MonotonicMs();

}  // namespace dorvalin::platform

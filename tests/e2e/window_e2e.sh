#!/usr/bin/env bash
# The real program on a display of its own (Xvfb) with a window manager (openbox), driven by real
# key and mouse events (xdotool, through the X server) over a made-up home with two stored pairs; every
# case is judged by the disk afterwards. Exit 77 (skipped) where the display cannot start.
#   window_e2e.sh CASE PATH/TO/dorvalin
set -uo pipefail

case_name="${1:?usage: window_e2e.sh CASE DORVALIN}"
exe="${2:?usage: window_e2e.sh CASE DORVALIN}"

# A case ends itself, cleaning up, before ctest's TIMEOUT (120 s) would kill it outright and leave
# its displays and its folder (a gigabyte in escape_stops) behind: past the deadline it fails.
if [ -z "${DORVALIN_E2E_WATCHED:-}" ]; then
  DORVALIN_E2E_WATCHED=1 exec timeout "${DORVALIN_E2E_DEADLINE:-100}" "$0" "$@"
fi
trap 'echo "FAILED ($case_name): past the deadline"; exit 124' TERM

skip() { echo "SKIPPED: $*"; exit 77; }
fail() {
  echo "FAILED ($case_name): $*"
  [ -n "${log:-}" ] && [ -f "$log" ] && { echo "--- the action log:"; cat "$log"; }
  exit 1
}

for tool in Xvfb openbox xdotool xprop; do
  command -v "$tool" > /dev/null || skip "$tool is not installed (scripts/setup installs it)"
done

root="$(mktemp -d "${TMPDIR:-/tmp}/dorvalin-e2e.XXXXXX")"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2> /dev/null; done
  rm -rf "$root"
}
trap cleanup EXIT

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
  local tenths="$1"
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" > /dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# A display of its own (Xvfb picks a free number and writes it to the pipe) with openbox on it.
# The servers of other tests start and stop beside it, and a display can be lost in that race
# (openbox cannot open it): a new one is tried before the case is skipped.
start_display() {
  exec 3> "$root/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > "$root/xvfb.log" 2>&1 &
  local xvfb=$!
  pids+=($xvfb)
  exec 3>&-
  # Until it names its display, or gives up.
  wait_for 50 sh -c "test -s '$root/display' || ! kill -0 $xvfb" || true
  if ! test -s "$root/display"; then
    why="Xvfb cannot start: $(tail -n 3 "$root/xvfb.log")"
    kill "$xvfb" 2> /dev/null
    return 1
  fi
  export DISPLAY=":$(head -n 1 "$root/display")"
  openbox --sm-disable > "$root/openbox.log" 2>&1 &
  local wm=$!
  pids+=($wm)
  local managed='xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
  wait_for 50 sh -c "$managed || ! kill -0 $wm" || true
  sh -c "$managed" > /dev/null 2>&1 && return 0
  why="openbox does not start on $DISPLAY: $(tail -n 1 "$root/openbox.log")"
  kill "$wm" "$xvfb" 2> /dev/null
  return 1
}
why=""
start_display || start_display || start_display || skip "$why"

# The made-up home: Photos and Documents, a backup folder, and the settings of two pairs.
home="$root/home/sam"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_STATE_HOME="$home/.local/state"
export XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
export XDG_RUNTIME_DIR="$root/run"
mkdir -p "$home/Photos" "$home/Documents" "$home/Backup/Photos" "$home/Backup/Documents" \
  "$XDG_CONFIG_HOME/Dorvalin" "$XDG_RUNTIME_DIR" "$root/work"
chmod 700 "$XDG_RUNTIME_DIR"
echo "beach" > "$home/Photos/beach.jpg"
echo "report" > "$home/Documents/report.txt"
photos="$home/Photos/" documents="$home/Documents/"
settings="$XDG_CONFIG_HOME/Dorvalin/Dorvalin.conf"
log="$XDG_STATE_HOME/Dorvalin/Dorvalin.log"
write_settings() {
  cat > "$settings" << EOF
[MRU]
Count=2
Source1=$photos
Target1=$home/Backup/Photos/
Description1=Publish Photos
Action1=0
Source2=$documents
Target2=$home/Backup/Documents/
Description2=Publish Documents
Action2=0
[Settings]
Source=$photos
Target=$home/Backup/Photos/
EOF
}
write_settings

start_program() {
  (cd "$root/work" && QT_QPA_PLATFORM=xcb exec "$exe" > "$root/program.log" 2>&1) &
  program=$!
  pids+=($program)
  wait_for 150 xdotool search --onlyvisible --name '^Dorvalin$' || fail "no window appeared"
  main_window="$(xdotool search --onlyvisible --name '^Dorvalin$' | head -n 1)"
  xdotool windowactivate --sync "$main_window" > /dev/null 2>&1
  wait_for 30 sh -c "[ \"\$(xdotool getactivewindow)\" = $main_window ]" || fail "no focus"
}

visible_windows() { xdotool search --onlyvisible --name "$1" 2> /dev/null | wc -l; }
# Waits until a window other than the main one has the keyboard (a dialog), or the main one again.
dialog_active() { [ "$(xdotool getactivewindow 2> /dev/null)" != "$main_window" ]; }
main_active() { [ "$(xdotool getactivewindow 2> /dev/null)" = "$main_window" ]; }
key() { xdotool key --delay 40 "$@"; sleep 0.2; }
type_text() { xdotool type --delay 30 "$1"; sleep 0.2; }
# The settings file holds `$1`.
settings_hold() { grep -qxF "$1" "$settings"; }
log_has() { [ -f "$log" ] && grep -q "$1" "$log"; }

case "$case_name" in
  browse_keys)  # F3, F6 and F4 in Source open the folder and file dialogs and the log
    start_program
    key alt+s F3
    wait_for 50 test "$(visible_windows '^Select the desired folder:$')" -ge 1 ||
      fail "F3 in Source opened no folder dialog"
    wait_for 50 dialog_active || fail "the folder dialog has no focus"
    key Escape
    wait_for 30 test "$(visible_windows '^Select the desired folder:$')" -eq 0 || fail "not closed"
    wait_for 50 main_active || fail "the main window did not get the focus back"
    key F6
    wait_for 50 test "$(visible_windows '^Open File$')" -ge 1 || fail "F6 in Source opened no file dialog"
    wait_for 50 dialog_active || fail "the file dialog has no focus"
    key Escape
    wait_for 50 main_active || fail "the main window did not get the focus back"
    key F4  # no log yet: the information box, not the drop-down
    wait_for 50 test "$(visible_windows '^Dorvalin$')" -ge 2 || fail "F4 in Source showed nothing"
    key Return
    ;;
  search_and_run)  # part of the last pair's source, Shift+Down loads it, Enter runs it
    # A Music pair between, so that the matching pair is not the next one.
    mkdir -p "$home/Music" "$home/Backup/Music"
    echo "song" > "$home/Music/song.ogg"
    sed -i -e "s|^Count=2$|Count=3|" -e "s/^\(Source\|Target\|Description\|Action\)2=/\13=/" \
      -e "s|^Action1=0$|&\nSource2=$home/Music/\nTarget2=$home/Backup/Music/\nAction2=0|" "$settings"
    start_program
    key alt+s ctrl+a
    type_text "docu"
    key shift+Down Return
    wait_for 100 test -f "$home/Backup/Documents/report.txt" || fail "the Documents pair did not run"
    [ -e "$home/Backup/Music/song.ogg" ] && fail "Shift+Down ran the next pair, Music"
    [ -e "$home/Backup/Photos/beach.jpg" ] && fail "the Photos pair ran too"
    ;;
  escape_stops)  # Esc stops a long run: the big file is not all there, the run ends
    fallocate -l 1G "$home/Photos/film.mkv" 2> /dev/null ||
      head -c 1073741824 /dev/zero > "$home/Photos/film.mkv"
    start_program
    key alt+s Return Escape
    wait_for 200 log_has "^Done\.\|^Stopped\." || fail "the run did not end"
    if [ -f "$home/Backup/Photos/film.mkv" ]; then
      size="$(stat -c %s "$home/Backup/Photos/film.mkv")"
      [ "$size" -lt 1073741824 ] || fail "the long copy ran to its end"
    fi
    ;;
  pair_keys)  # F2 opens the pair list, Ctrl+S stores a new pair, PageDown loads the next one
    start_program
    key F2
    wait_for 50 test "$(visible_windows '^Dorvalin$')" -ge 2 || fail "F2 opened no pair list"
    wait_for 50 dialog_active || fail "the pair list has no focus"
    key Escape
    wait_for 50 test "$(visible_windows '^Dorvalin$')" -eq 1 || fail "the pair list stayed open"
    wait_for 50 main_active || fail "the main window did not get the focus back"
    mkdir -p "$home/Music" "$home/Backup/Music"
    key alt+s ctrl+a
    type_text "$home/Music/"
    key alt+t ctrl+a
    type_text "$home/Backup/Music/"
    key ctrl+s
    wait_for 50 settings_hold "Source1=$home/Music/" || fail "Ctrl+S stored no new pair"
    settings_hold "Count=3" || fail "Ctrl+S: the list is not three pairs"
    key alt+s Next Next Return  # Music, then Photos, then Documents
    wait_for 100 test -f "$home/Backup/Documents/report.txt" || fail "PageDown did not load pair 3"
    [ -e "$home/Backup/Photos/beach.jpg" ] && fail "PageDown stopped at the Photos pair"
    ;;
  preview_untick)  # a preview with one line unticked, then Run All
    echo "old" > "$home/Backup/Photos/sunset.jpg"
    touch -d "2001-01-01" "$home/Backup/Photos/sunset.jpg"
    echo "new sunset" > "$home/Photos/sunset.jpg"
    start_program
    key alt+p
    wait_for 100 test "$(visible_windows '^Dorvalin$')" -ge 2 || fail "Preview showed no list"
    wait_for 50 dialog_active || fail "the preview has no focus"
    key U space  # the "Update: sunset.jpg" line, unticked
    key alt+r
    wait_for 100 test -f "$home/Backup/Photos/beach.jpg" || fail "Run All did not copy beach.jpg"
    [ "$(cat "$home/Backup/Photos/sunset.jpg")" = "old" ] || fail "the unticked update ran"
    ;;
  mouse_run)  # a click on Run (the window's bottom right corner) runs the pair shown
    start_program
    eval "$(xdotool getwindowgeometry --shell "$main_window")"
    xdotool mousemove --window "$main_window" $((WIDTH - 45)) $((HEIGHT - 25)) click 1
    wait_for 100 test -f "$home/Backup/Photos/beach.jpg" || fail "the click on Run ran nothing"
    [ -e "$home/Backup/Documents/report.txt" ] && fail "the click ran the Documents pair too"
    ;;
  caret_stays)  # editing a stored pair's Exclude and Description keeps the caret where it is
    sed -i "s|^Action1=0$|Action1=0\nExclude1=*.tmp|" "$settings"
    start_program
    key alt+x Home
    type_text "*.bak;"
    key alt+d Home
    type_text "My "
    key alt+F4  # closing saves the pairs
    wait_for 100 sh -c "! kill -0 $program" || fail "the window did not close"
    settings_hold "Exclude1=*.bak;*.tmp" || fail "Exclude: $(grep ^Exclude1 "$settings")"
    settings_hold "Description1=My Publish Photos" ||
      fail "Description: $(grep ^Description1 "$settings")"
    echo "PASSED: $case_name"
    exit 0
    ;;
  *)
    fail "no such case"
    ;;
esac
kill -0 "$program" 2> /dev/null || fail "the program ended on its own: $(cat "$root/program.log")"
echo "PASSED: $case_name"

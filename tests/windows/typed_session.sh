#!/usr/bin/env bash
# The Windows programs typed at in a real terminal: each runs under Wine in a tmux window of its
# own (80x25), all at once, its numbers typed as a user types them, with a wrong digit taken back by Backspace,
# a wrong number wiped by Esc, and the window resized halfway; the screen must show the Cyrillic
# prompts and the result, and the program end with 0. Then a wrong number must end in 106 and
# Ctrl-C in 255, with the runtime error's report and the "^C" on the screen.
#
#   typed_session.sh WINDOWS_BIN        (Wine and tmux; WINEPREFIX as the tests set it)
set -euo pipefail
bin="$1"
wine="$(command -v wine64 || command -v wine)"
work="$(mktemp -d)"
socket="$work/tmux"
trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
failures=0

fail() {
  echo "typed_session: $*" >&2
  echo "--- the screen:" >&2
  tmux -S "$socket" capture-pane -p -t "$window" >&2 || true
  failures=$((failures + 1))
}

# start NAME PROGRAM [ARG...]: a window running the program, its exit code written to a file.
start() {
  window="$1"
  shift
  rm -f "$work/$window.code"
  local command
  command="env LC_ALL=C.UTF-8 $(printf '%q ' "$wine" "$bin/$1.exe" "${@:2}"); echo \$? > $work/$window.code; sleep 60"
  tmux -S "$socket" new-window -d -n "$window" "$command"
}

screen() { tmux -S "$socket" capture-pane -p -t "$window"; }

# wait_for TEXT: until the screen shows it (20 s at most).
wait_for() {
  local i
  for ((i = 0; i < 200; ++i)); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "$window: the screen never showed '$1'"
  return 1
}

keys() { tmux -S "$socket" send-keys -t "$window" "$@"; sleep 0.3; }

# exit_code EXPECTED: the program ended with it (20 s at most).
exit_code() {
  local i
  for ((i = 0; i < 200; ++i)); do
    if [[ -s "$work/$window.code" ]]; then
      local code
      code="$(cat "$work/$window.code")"
      [[ "$code" == "$1" ]] || fail "$window: ended with $code, not $1"
      return 0
    fi
    sleep 0.1
  done
  fail "$window: did not end"
}

# type_number NUMBER: a wrong digit, Backspace, a wrong number wiped by Esc, then the number.
type_number() {
  keys 7 BSpace
  keys 99 Escape
  keys -l "$1"
  keys Enter
}

# session PROGRAM FIRST_PROMPT RESULT NUMBER...: the whole run; key waits answered with a space.
session() {
  local program="$1" prompt="$2" result="$3"
  shift 3
  start "$program" "$program"
  wait_for "$prompt" || return 0
  local count=0 number
  for number in "$@"; do
    type_number "$number"
    count=$((count + 1))
    if ((count == 2)); then
      tmux -S "$socket" resize-window -t "$window" -x 60 -y 25
      sleep 0.3
    fi
    # A key wait in between ("нажмите любую клавишу") takes a key of its own.
    if screen | tail -n 3 | grep -qF 'нажмите любую клавишу'; then keys Space; fi
  done
  wait_for "$result" || return 0
  keys Space  # the wait at the end
  exit_code 0
}

wrong_number() {
  start wrong integral
  wait_for "Введите число шагов" && { keys -l 2x; keys Enter; wait_for "Runtime error 106" && exit_code 106; }
}

interrupted() {
  start interrupted integral
  wait_for "Введите число шагов" && { keys -l 12; sleep 0.5; keys C-c; wait_for "12^C" && exit_code 255; }
}

# Each run in a subshell of its own, all at once; each says by its exit code how many failed.
tmux -S "$socket" -f /dev/null new-session -d -s typed -x 80 -y 25 -n idle "sleep 600"
runs=(
  'session integral "Введите число шагов" "интеграл равен =  0.75686" 2 0 1 0.001'
  'session linsolve "Введите" "1.83150" 2 4 1 2 5 9 12 0.01'
  'session odetable "Введите" "X= 1.00     Y= 1.82" 0 1 1 0.2 0.1'
  'session chordroot "Введите левую границу интервала" "корень уравнения =1.03766" 1 1.5 0.0001'
  wrong_number
  interrupted
)
pids=()
for run in "${runs[@]}"; do
  (eval "$run"; exit "$failures") &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  wait "$pid" || failures=$((failures + $?))
done

if ((failures > 0)); then
  echo "typed_session: $failures failures" >&2
  exit 1
fi
echo "typed_session: four programs typed at, a wrong number ended in 106, Ctrl-C in 255"

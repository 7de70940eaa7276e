#!/usr/bin/env bash
# The example session of a manual page is what the program does: the numbers of the page's
# `printf '...' | program` line, piped into the built program, give the page's terminal session
# less the typed numbers (compared word by word, since a terminal shows the typed line where a
# pipe shows nothing); and each `$ program NUMBER...` line of the page writes exactly what those
# numbers write when piped in one to a line, with the same exit code (and with the same function
# of one's own, where the line gives one).
#
#   bash tests/check_man_example.sh build/man/integral.1 build/bin
set -euo pipefail
page="$1"
program_dir="$2"
fail() { echo "check_man_example: $page: $*" >&2; exit 1; }

# The first example block (.EX to .EE) without its "$ program" line, the escapes undone.
unescape() { sed -e 's/\\-/-/g' -e 's/\\(ha/^/g' -e 's/\\e/\\/g'; }
session="$(awk '/^\.EX/ {inside = 1; next} /^\.EE/ {exit} inside' "$page" | unescape)"
program="$(head -n 1 <<<"$session" | sed -n 's/^\$ \([a-z0-9]*\)$/\1/p')"
[[ -n $program ]] || fail "the example does not start with \"\$ program\""
session="$(tail -n +2 <<<"$session")"

# The whole page read (grep -m 1 would leave the writer of the pipe a SIGPIPE, and so a failure).
pipe_line="$(unescape <"$page" | { grep -E "^\\\$ printf '[^']*' \\| $program\$" || true; } | sed -n 1p)"
[[ -n $pipe_line ]] || fail "no \"\$ printf '...' | $program\" line"
input="$(sed -E "s/^\\\$ printf '([^']*)'.*/\\1/" <<<"$pipe_line")"

output="$(printf "$input" | "$program_dir/$program")" || fail "$program exited with $?"

read -r -a typed <<<"$(printf "$input" | tr '\n' ' ')"
read -r -a shown <<<"$(tr '\n' ' ' <<<"$session")"
expected=()
next=0
for word in "${shown[@]}"; do
  if ((next < ${#typed[@]})) && [[ $word == "${typed[next]}" ]]; then
    ((++next))
  else
    expected+=("$word")
  fi
done
((next == ${#typed[@]})) || fail "the session does not show the typed ${typed[*]:next}"
read -r -a actual <<<"$(tr '\n' ' ' <<<"$output")"
[[ "${expected[*]}" == "${actual[*]}" ]] ||
  fail "the page shows"$'\n'"${expected[*]}"$'\n'"but $program writes"$'\n'"${actual[*]}"

# A function of one's own (-f 'EXPR', --function 'EXPR', --function='EXPR', one word each) goes
# with the numbers on both sides.
unquoted() { local word="$1"; word="${word#\'}"; printf '%s' "${word%\'}"; }
while read -r -a command; do
  name="${command[0]}"
  options=()
  words=("${command[@]:1}")
  while ((${#words[@]})); do
    case "${words[0]}" in
      -f | --function) options+=("${words[0]}" "$(unquoted "${words[1]}")"); words=("${words[@]:2}") ;;
      --function=*) options+=("--function=$(unquoted "${words[0]#--function=}")"); words=("${words[@]:1}") ;;
      *) break ;;
    esac
  done
  numbers=("${words[@]}")
  [[ ${numbers[0]} == -- ]] && numbers=("${numbers[@]:1}")
  piped_code=0
  piped="$(printf '%s\n' "${numbers[@]}" | "$program_dir/$name" "${options[@]}")" || piped_code=$?
  given_code=0
  given="$("$program_dir/$name" "${options[@]}" "${words[@]}" </dev/null)" || given_code=$?
  [[ $given == "$piped" && $given_code == "$piped_code" ]] ||
    fail "\"${command[*]}\" (exit $given_code) differs from the same numbers piped in (exit $piped_code)"
  # A function of one's own is there to compute with: its line runs to the end.
  ((${#options[@]} == 0 || given_code == 0)) || fail "\"${command[*]}\" ends with exit status $given_code"
done < <(unescape <"$page" | sed -n -E 's/^\$ ([a-z0-9]+ .+)$/\1/p' | grep -v -E '^printf ')

echo "check_man_example: $page: the example session is what $program writes"

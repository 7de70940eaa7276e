#!/usr/bin/env bash
# What --trace and --plot cost: each program's long run without the options, with --plot, and
# with --trace to a file, side by side in one hyperfine run (the relative times are the ratios).
# With a second build directory (another branch's build, say) its runs without the options and
# with --trace are measured beside this one's, and for the order-1000 system its run with --plot.
#
#   bench/recording.sh [build directory] [other build directory]     (default: build)
# Needs hyperfine; CI does not run it. The trace files go to a temporary directory.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build}/bin"
other="${2:-}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# A long run of each program, and its numbers: a million Euler steps, a million chord steps
# (an accuracy that is never reached), the 100 000 sweeps of a cycling system, 13 doublings.
runs=(
  "odetable 0 10 1 0.001 0.00001"
  "chordroot -2e6 2e6 -1"
  "linsolve2 2 1 1 1 1 1 1 0.5"
  "integral 2 0 1 0"
)
for run in "${runs[@]}"; do
  read -r program numbers <<<"$run"
  commands=()
  [[ -n "$other" ]] && commands+=("$other/bin/$program $numbers" "$other/bin/$program --trace $out/t.csv $numbers")
  commands+=("$bin/$program $numbers" "$bin/$program --plot $out/p.svg $numbers"
             "$bin/$program --trace $out/t.csv $numbers")
  # -N: no shell in between; -i: runs that end with exit code 1 (accuracy not reached) count.
  # The standard input is empty (hyperfine gives /dev/null): the numbers are arguments.
  hyperfine -N -i --output=pipe --warmup 2 --runs "${RUNS:-10}" "${commands[@]}"
done

# A large system read from standard input (its million numbers do not fit a command line): the
# picture's title must not cost more than the run. Diagonally dominant, so it converges.
awk 'BEGIN { n = 1000; srand(1); print n
             for (i = 1; i <= n; i++) { line = ""
               for (j = 1; j <= n; j++) line = line (j > 1 ? " " : "") (i == j ? 2 * n : int(rand() * 19 - 9) / 10)
               print line }
             line = ""; for (i = 1; i <= n; i++) line = line (i > 1 ? " " : "") int(rand() * 99 + 1); print line
             print "0.000001" }' > "$out/system.txt"
commands=()
[[ -n "$other" ]] && commands+=("$other/bin/linsolve < $out/system.txt" "$other/bin/linsolve --plot $out/p.svg < $out/system.txt")
commands+=("$bin/linsolve < $out/system.txt" "$bin/linsolve --plot $out/p.svg < $out/system.txt")
hyperfine -i --output=pipe --warmup 2 --runs "${RUNS:-10}" "${commands[@]}"

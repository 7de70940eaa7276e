#!/usr/bin/env bash
# Whole-process time of each program from its start to its first prompt in pipe mode, beside
# /bin/true. Each program gets an empty standard input (hyperfine gives it /dev/null) and its
# output on a pipe: it clears the screen, writes its first prompt, finds the input ended, writes
# the error report and exits. That is the first prompt plus one read and one short write.
#
#   bench/startup.sh [build directory]     (default: build)
# Needs hyperfine; CI does not run it.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build}/bin"
programs=(integral linsolve linsolve2 odetable chordroot)
for program in "${programs[@]}"; do
  [[ -x "$bin/$program" ]] || { echo "no $bin/$program: build first" >&2; exit 1; }
done

commands=(/bin/true)
for program in "${programs[@]}"; do commands+=("$bin/$program"); done
# -N: no shell in between; -i: the programs end with the error code of the ended input.
hyperfine -N -i --output=pipe --warmup 20 --runs "${RUNS:-300}" "${commands[@]}" "${@:2}"

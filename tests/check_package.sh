#!/usr/bin/env bash
# Builds the Debian package of a build directory with cpack and checks it: dpkg-deb -c lists the
# five programs (stripped), the compressed manual pages, the copyright file and the changelog and
# nothing else, the programs are executable, the package depends on the C and C++ libraries,
# lintian (where it is installed) finds no error and no warning, and the programs taken out of
# it compute.
#
#   bash tests/check_package.sh build
set -euo pipefail
build="$(cd "$1" && pwd)"
work="$build/package-check"
rm -rf "$work"
mkdir -p "$work"
fail() { echo "check_package: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work/"*.deb)
((${#debs[@]} == 1)) && [[ -f ${debs[0]} ]] || fail "expected one .deb in $work, found: ${debs[*]}"
deb="${debs[0]}"

# Each file of the package: its mode and its path.
expected_files="\
-rwxr-xr-x ./usr/bin/chordroot
-rwxr-xr-x ./usr/bin/integral
-rwxr-xr-x ./usr/bin/linsolve
-rwxr-xr-x ./usr/bin/linsolve2
-rwxr-xr-x ./usr/bin/odetable
-rw-r--r-- ./usr/share/doc/numerics/changelog.gz
-rw-r--r-- ./usr/share/doc/numerics/copyright
-rw-r--r-- ./usr/share/man/man1/chordroot.1.gz
-rw-r--r-- ./usr/share/man/man1/integral.1.gz
-rw-r--r-- ./usr/share/man/man1/linsolve.1.gz
lrwxrwxrwx ./usr/share/man/man1/linsolve2.1.gz -> linsolve.1.gz
-rw-r--r-- ./usr/share/man/man1/odetable.1.gz"
actual_files="$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $1, $6, $7, $8}' | sed 's/ *$//' | sort -k2)"
[[ $actual_files == "$expected_files" ]] ||
  fail "the package's files differ:"$'\n'"$(diff <(echo "$expected_files") <(echo "$actual_files"))"

# The copyright file states the licence of the LICENSE file at the root, word for word.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/numerics/copyright >"$work/copyright"
licence_words() { tr -s ' \n' '\n\n' | grep -v '^\.$' | grep -v '^$'; }
diff <(sed -n '/^ Permission/,$p' "$work/copyright" | licence_words) \
     <(sed -n '/^Permission/,$p' "$(dirname "$0")/../LICENSE" | licence_words) >/dev/null ||
  fail "the copyright file's licence is not that of LICENSE"
grep -q '^Copyright: 2026 The numerics authors$' "$work/copyright" && grep -q 'Copyright (c) 2026 The numerics authors' \
  "$(dirname "$0")/../LICENSE" || fail "the copyright lines differ"

depends="$(dpkg-deb -f "$deb" Depends)"
for library in libc6 libstdc++6; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

# `cmake --install` strips the programs as the package does.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
for program in "$work/prefix/bin/"*; do
  ! readelf -S "$program" | grep -q '\.debug_info' || fail "cmake --install left $(basename "$program") unstripped"
done

if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log"; fail "lintian finds errors or warnings"; }
fi

# The programs as the package installs them, each fed its example on a pipe; without symbols.
dpkg-deb -x "$deb" "$work/unpacked"
for program in "$work/unpacked/usr/bin/"*; do
  ! readelf -S "$program" | grep -q '\.debug_info' || fail "$(basename "$program") is not stripped"
done
while IFS='|' read -r program input expected; do
  output="$(printf "$input" | "$work/unpacked/usr/bin/$program")" || fail "$program exited $?"
  [[ $output == *"$expected"* ]] || fail "$program printed, without \"$expected\":"$'\n'"$output"
done <<'CASES'
integral|2\n0\n1\n0.001\n|равен =  0.75686
linsolve|2\n4 1\n2 5\n9 12\n0.01\n|  1.83150
linsolve2|2\n4 1\n2 5\n9 12\n0.01\n|  1.66500
odetable|0\n1\n1\n0.2\n0.1\n| X= 1.00     Y= 1.82
chordroot|1\n1.5\n0.0001\n|корень уравнения =1.03766
CASES
echo "check_package: $(basename "$deb") holds the programs and the manual pages, and they run$(command -v lintian >/dev/null && echo '; lintian finds nothing')"

#!/usr/bin/env bash
# The Windows package: `cpack -G ZIP` makes one folder with the five programs, README.txt and
# LICENSE.txt (with Windows line ends), and the programs run from an unpacked copy.
#
#   check_zip.sh BUILD_DIR        (Wine, unzip; WINEPREFIX as the tests set it)
set -euo pipefail
build="$1"
wine="$(command -v wine64 || command -v wine)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G ZIP -B "$work/package" >/dev/null)
zip=("$work/package/"*.zip)
listed="$(unzip -Z1 "${zip[0]}" | sort)"
folder="$(basename "${zip[0]}" .zip)"
expected="$(printf '%s\n' "$folder/"{LICENSE.txt,README.txt,chordroot.exe,integral.exe,linsolve.exe,linsolve2.exe,odetable.exe})"
if [[ "$listed" != "$expected" ]]; then
  printf 'check_zip: the package holds\n%s\nnot\n%s\n' "$listed" "$expected" >&2
  exit 1
fi
unzip -q "${zip[0]}" -d "$work/unpacked"
copy="$work/unpacked/$folder"
grep -q $'\r$' "$copy/README.txt" || { echo "check_zip: README.txt has no Windows line ends" >&2; exit 1; }
grep -q 'MIT' "$copy/LICENSE.txt" || { echo "check_zip: LICENSE.txt is not the licence" >&2; exit 1; }
# No DLL beside them: each program starts from the unpacked folder alone.
check() {
  local output
  output="$(cd "$copy" && LC_ALL=C.UTF-8 "$wine" "./$1.exe" "${@:3}" </dev/null)"
  [[ "$output" == *"$2"* ]] || { printf 'check_zip: %s printed\n%s\n' "$1" "$output" >&2; exit 1; }
}
check integral "равен =  0.75686" 2 0 1 0.001
check linsolve "1.83150" 2 4 1 2 5 9 12 0.01
check linsolve2 "1.83150" 2 4 1 2 5 9 12 0.01
check odetable "X= 1.00     Y= 1.82" 0 1 1 0.2 0.1
check chordroot "корень уравнения =1.03766" 1 1.5 0.0001
# Only system libraries imported.
if command -v x86_64-w64-mingw32-objdump >/dev/null; then
  dlls="$(x86_64-w64-mingw32-objdump -p "$copy/integral.exe" | sed -n 's/^\s*DLL Name: //p' | sort -u | tr '\n' ' ')"
  for dll in $dlls; do
    case "${dll,,}" in
      kernel32.dll|msvcrt.dll|shell32.dll|user32.dll|advapi32.dll|api-ms-win-*) ;;
      *) echo "check_zip: integral.exe needs $dll beside it" >&2; exit 1 ;;
    esac
  done
fi
echo "check_zip: $(unzip -Z1 "${zip[0]}" | wc -l) files in one folder; the five programs run from the unpacked copy"

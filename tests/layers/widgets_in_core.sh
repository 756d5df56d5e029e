#!/bin/sh
# The link check itself: the program's tree configured again (not built) with Qt Widgets added to
# the platform's windowless core must fail the check of every program given, naming the library.
# Usage: widgets_in_core.sh CHECK SOURCE_DIR CMAKE NINJA PROGRAM_FOLDER PROGRAM...
set -eu
check="$1" source="$2" cmake="$3" ninja="$4" programs="$5"
shift 5
here=$(cd "$(dirname "$0")" && pwd)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
"$cmake" -S "$source" -B "$tree" -G Ninja -DCMAKE_MAKE_PROGRAM="$ninja" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_PROJECT_INCLUDE="$here/widgets_in_core.cmake" >"$tree/configure.log" 2>&1 \
  || { cat "$tree/configure.log"; exit 1; }
[ $# -gt 0 ] || { echo "no program to check"; exit 1; }
status=0
for program in "$@"; do
  result=0
  out=$(python3 "$check" --forbid 'libQt6Widgets[.]' --ninja "$ninja" "$tree" "$tree/$programs/$program") || result=$?
  if [ $result -ne 1 ] || ! echo "$out" | grep -q "^$program links .*libQt6Widgets"; then
    echo "$program: the check gave $result with Qt Widgets in the core: $out"
    status=1
  fi
done
exit $status

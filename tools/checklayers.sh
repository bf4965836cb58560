#!/usr/bin/env bash
# Checks that no folder of the program includes a header of a folder it may
# not use. The table is the one the build's layers link by (CMakeLists.txt):
# each folder may include its own headers and those of the folders named in
# its row. Also checks that every source file of those folders is in its
# folder's list in CMakeLists.txt (cli/CMakeLists.txt for cli/). Exits 1 and
# names every offending line or file, or a folder with sources but no row.
# Usage: tools/checklayers.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

declare -A allowed=(
  [core]="core"
  [output]="core output"
  [platform]="core platform"
  [views]="core platform views"
  [system]="core platform views system"
  [export]="core output platform views export"
  [guide]="core platform guide"
  [shell]="core output platform views system export guide shell"
  [cli]="core output cli"
)
# Folders outside the program's layers: they may include any folder.
unchecked=" tests bench fuzz dist tools docs "

status=0
for dir in */; do
  folder=${dir%/}
  [[ -f $folder/CMakeCache.txt ]] && continue          # a build folder
  [[ $unchecked == *" $folder "* ]] && continue
  if [[ -z ${allowed[$folder]+x} ]]; then
    if compgen -G "$folder/*.cpp" >/dev/null || compgen -G "$folder/*.h" >/dev/null; then
      echo "checklayers: $folder/ has sources but no row in the layer table of $0" >&2
      status=1
    fi
    continue
  fi
  for file in "$folder"/*.cpp "$folder"/*.h; do
    [[ -f $file ]] || continue
    if [[ $folder == cli ]]; then list=cli/CMakeLists.txt name=${file#cli/}; else list=CMakeLists.txt name=$file; fi
    if ! grep -qE "(^|[[:space:]])${name//./\\.}([[:space:]]|\)|$)" "$list"; then
      echo "$file: not in the source list of $list" >&2
      status=1
    fi
    line=0
    while IFS= read -r text; do
      line=$((line + 1))
      [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"\<]([^\"\>]*)[\"\>] ]] || continue
      path=${BASH_REMATCH[1]}
      # A relative path climbing out of the folder names the folder it lands in.
      while [[ $path == ./* || $path == ../* ]]; do path=${path#*/}; done
      [[ $path == */* ]] || continue                    # a header of the same folder or a system one
      target=${path%%/*}
      [[ -d $target ]] || continue                      # not a folder of the program (e.g. <QtCore/...>)
      if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
        echo "$file:$line: $folder/ may not include $target/: $text" >&2
        status=1
      fi
    done < "$file"
  done
done
[[ $status -eq 0 ]] && echo "checklayers: every include keeps to the layer table, every source file is in its list"
exit $status

#!/usr/bin/env bash
# Installs the build tree (build/ or the folder given) into a temporary prefix
# and checks it as a desktop would use it: the tree of installed files, the
# manual pages, the menu entry, the AppStream data and the file types with the
# freedesktop tools, then starts the installed program under Xvfb with a
# biorhythm file, opens its help with F1 and ends it. Last, cpack builds the
# Debian package and lintian reviews it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
. tools/xvfb.sh
prefix=$work/prefix

passed=0
failed=0
check() {  # check <what> <command...>: runs the command, counts and reports
  local what=$1
  shift
  if "$@" >"$work/out" 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "installcheck: FAIL: $what"
    sed 's/^/  /' "$work/out"
  fi
}

cmake --install "$build" --prefix "$prefix" >/dev/null

# --- the tree of installed files ----------------------------------------------
expected=(
  bin/ondara
  share/applications/ondara.desktop
  share/doc/ondara/changelog.gz
  share/doc/ondara/copyright
  share/icons/hicolor/scalable/apps/ondara.svg
  share/icons/hicolor/scalable/mimetypes/application-x-ondara-biorhythm.svg
  share/icons/hicolor/scalable/mimetypes/application-x-ondara-system.svg
  share/lintian/overrides/ondara
  share/man/man1/ondara.1.gz
  share/man/it/man1/ondara.1.gz
  share/metainfo/ondara.metainfo.xml
  share/mime/packages/ondara.xml
  share/ondara/Ondara.qch
  share/ondara/Ondara_en.qch
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/ondara.png"
    "share/icons/hicolor/${size}x${size}/mimetypes/application-x-ondara-biorhythm.png"
    "share/icons/hicolor/${size}x${size}/mimetypes/application-x-ondara-system.png")
done
[ -x "$build/ondara-cli" ] && expected+=(bin/ondara-cli share/man/man1/ondara-cli.1.gz share/man/it/man1/ondara-cli.1.gz)
printf '%s\n' "${expected[@]}" | sort >"$work/expected"
(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/installed"
check "installed files (- missing, + unexpected)" diff -U0 "$work/expected" "$work/installed"

pngsizes() {  # every PNG is as large as the folder it lies in says
  local png size
  for png in "$prefix"/share/icons/hicolor/*x*/*/*.png; do
    size=${png#"$prefix"/share/icons/hicolor/}
    size=${size%%/*}
    [ "$(identify -format '%wx%h' "$png")" = "$size" ] || { echo "$png is not $size"; return 1; }
  done
}
check "icon sizes" pngsizes

manpages() {  # every installed manual page, English and Italian, renders without a warning from man
  local page warnings
  for page in "$prefix"/share/man/man1/*.1.gz "$prefix"/share/man/it/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "${page#"$prefix"/share/man/}: $warnings"; return 1; }
  done
}
check "manual pages" manpages
manlanguage() {  # man picks the Italian page for an Italian reader and the English one otherwise
  local page got
  for page in ondara ondara-cli; do
    [ -e "$prefix/share/man/man1/$page.1.gz" ] || continue
    got=$(LC_ALL=C.UTF-8 LANGUAGE=it MANPATH="$prefix/share/man" man -w "$page")
    [ "$got" = "$prefix/share/man/it/man1/$page.1.gz" ] || { echo "Italian reader: $got"; return 1; }
    got=$(LC_ALL=C.UTF-8 LANGUAGE=en MANPATH="$prefix/share/man" man -w "$page")
    [ "$got" = "$prefix/share/man/man1/$page.1.gz" ] || { echo "English reader: $got"; return 1; }
  done
}
check "manual pages in two languages" manlanguage

# --- freedesktop validators ---------------------------------------------------
check "desktop-file-validate" desktop-file-validate "$prefix/share/applications/ondara.desktop"
# The component is named like its program and menu entry ("ondara"); a
# reverse-domain name needs a domain of the project's own, which it has not.
check "appstreamcli validate" appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info \
  "$prefix/share/metainfo/ondara.metainfo.xml"
check "xmllint on the MIME package" xmllint --noout "$prefix/share/mime/packages/ondara.xml"

# --- file types and the menu entry, as a desktop looks them up -----------------
check "update-mime-database" update-mime-database "$prefix/share/mime"
check "update-desktop-database" update-desktop-database "$prefix/share/applications"
# Calculated for today, so opening it asks nothing.
today=$(date +%Y-%m-%d)
printf '"Anna Rossi",#1985-06-05#\r\n#%s#\r\n2\r\n0\r\n16711680\r\n255\r\n65280\r\n65535\r\n255\r\n65280\r\n65535\r\n' "$today" >"$work/anna.bio"
printf '"Sistema"\r\n#2024-03-15#\r\n0\r\n' >"$work/sistema.OSY"
desktop_env=(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID
  XDG_DATA_HOME="$work/nodata" XDG_CONFIG_HOME="$work/noconfig" XDG_DATA_DIRS="$prefix/share:/usr/share")
mimeis() {  # mimeis <file> <type>
  local got
  got=$("${desktop_env[@]}" xdg-mime query filetype "$1")
  [ "$got" = "$2" ] || { echo "$1: $got, expected $2"; return 1; }
}
check "anna.bio is a biorhythm" mimeis "$work/anna.bio" application/x-ondara-biorhythm
check "sistema.OSY is a system" mimeis "$work/sistema.OSY" application/x-ondara-system
defaultis() {
  local got
  got=$("${desktop_env[@]}" xdg-mime query default "$1")
  [ "$got" = ondara.desktop ] || { echo "$1 opens with '$got'"; return 1; }
}
check "biorhythms open with Ondara" defaultis application/x-ondara-biorhythm
check "systems open with Ondara" defaultis application/x-ondara-system

# --- the installed program ------------------------------------------------------
# Its usage and version need no display.
answers() {  # answers <argument> <first line>
  local got
  got=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/ondara" "$1") || { echo "$1: exit $?"; return 1; }
  [ "${got%%$'\n'*}" = "$2" ] || { echo "$1 printed: $got"; return 1; }
}
check "ondara --help without a display" answers --help "Uso: ondara [--nuova-istanza] [FILE.bio | FILE.osy]"
check "ondara --version without a display" answers --version "Ondara 1.1"

export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
unset QT_QPA_PLATFORM XDG_RUNTIME_DIR
export LANG=C
unset LC_ALL
start_xvfb

shown() { xwininfo -root -tree 2>/dev/null | grep -q "\"$1\""; }
waitfor() {  # waitfor <window title>: up to 10 s
  for _ in $(seq 1 100); do
    shown "$1" && return 0
    kill -0 "$app" 2>/dev/null || { echo "Ondara ended"; return 1; }
    sleep 0.1
  done
  echo "no window \"$1\""
  return 1
}
keys() {  # keys <window title> <key>...: focuses the window and types
  local win
  win=$(xdotool search --name "^$1\$" 2>/dev/null | head -1) || true
  [ -n "$win" ] || return 0
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  shift
  for k in "$@"; do xdotool key --window "$win" "$k" 2>/dev/null || true; sleep 0.2; done
}

"$prefix/bin/ondara" "$work/anna.bio" >"$work/log" 2>&1 &
app=$!
check "the main window appears" waitfor "Ondara v1.1"
sleep 1.5
nofaststart() { ! shown "Ondara Procedure guidate" || { echo "the fast-start window is shown"; return 1; }; }
check "a file on the command line suppresses the fast-start window" nofaststart
# A second start (no file: the running copy only comes to the front) hands
# over to the running copy and ends at once, silently.
handsover() {
  local out
  out=$(timeout 5 "$prefix/bin/ondara" 2>&1) || { echo "exit $?: $out"; return 1; }
  [ -z "$out" ] || { echo "printed: $out"; return 1; }
  kill -0 "$app" 2>/dev/null || { echo "the running copy ended"; return 1; }
}
check "a second start hands over to the running copy" handsover
userfiles() {
  [ -d "$XDG_DATA_HOME/ondara/ondara/UserFiles/Esportazioni" ] || { echo "no UserFiles in the data folder"; return 1; }
  [ ! -e "$prefix/bin/UserFiles" ] || { echo "UserFiles made in the program folder"; return 1; }
}
check "UserFiles in the per-user data folder" userfiles

keys "Ondara v1.1" F1
check "F1 opens the help viewer" waitfor "Guida di Ondara"
helpfound() {  # the collection registered the installed help file (by a relative path)
  grep -aq "share/ondara/Ondara.qch" "$XDG_CACHE_HOME/ondara/ondara/ondara-help.qhc"
}
check "the help viewer reads the installed help file" helpfound

# What the program has loaded now that its window and its help viewer are up:
# the files mapped into it from the system. Qt loads its plugins (the SVG icon
# engine among them) and the help engine's SQLite driver by name at run time,
# and the linker drops a library the code never calls, so neither shows in the
# program's needed libraries nor in what dpkg-shlibdeps derives from them.
awk '$6 ~ /^\/(usr|lib)/ { print $6 }' "/proc/$app/maps" | sort -u >"$work/loaded" || true

# The exit command asks before closing the biorhythm the file opened.
keys "Ondara v1.1" alt+f e
check "the exit command asks to close the opened biorhythm" waitfor "Conferma"
keys "Conferma" Return
asked=$(date +%s%N)
ends() {
  for _ in $(seq 1 100); do
    kill -0 "$app" 2>/dev/null || return 0
    sleep 0.02
  done
  echo "still running 2 s after the exit"
  return 1
}
check "the program ends after the exit" ends
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
app=""
echo "installcheck: ended $(( ($(date +%s%N) - asked) / 1000000 )) ms after the answer"
quiet() { [ ! -s "$work/log" ] || { cat "$work/log"; return 1; }; }
check "nothing printed at start or exit (LANG=C, no XDG_RUNTIME_DIR)" quiet

# --- the Debian package ---------------------------------------------------------
check "cpack builds the package" cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake"
deb=$(ls "$work"/package/ondara_*.deb 2>/dev/null | head -1)
depends() {
  local d
  d=$(dpkg-deb --field "$deb" Depends)
  for p in libqt6widgets6 libqt6help6 libqt6svg6 libqt6sql6-sqlite qt6-translations-l10n fonts-dejavu-core; do
    grep -q "$p" <<<"$d" || { echo "Depends lacks $p: $d"; return 1; }
  done
}
check "package dependencies" depends
owner() {  # owner <file>: the package that installed it, also under /lib for /usr/lib
  local found
  found=$(dpkg -S "$1" 2>/dev/null || dpkg -S "${1#/usr}" 2>/dev/null) || return 1
  found=${found%%$'\n'*}
  found=${found%%:*}
  echo "${found%%,*}"
}
loadeddepends() {
  # Every Qt plugin and translation the running program loaded comes from a
  # package the package names itself; every library and font it loaded from
  # one of those or from what they depend on. The X11 plugin also loads the
  # cursor-theme library when it is there, and draws plain cursors without it.
  local optional=" libxcursor1 libxrender1 "
  local named closure file package within scope missing=0
  [ -s "$work/loaded" ] || { echo "no list of the files the program loaded"; return 1; }
  named=$(dpkg-deb --field "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*//; s/[[:space:]]//g' | grep -v '^$' | sort -u)
  # shellcheck disable=SC2086  # one package name a word
  closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances $named | grep -v '^ ' | tr -d '<>' | sort -u)
  while read -r file; do
    case $file in
      */qt6/plugins/* | */qt6/translations/*) within=$named scope="Depends" ;;
      *.so | *.so.* | /usr/share/fonts/*) within=$closure scope="Depends or what it depends on" ;;
      *) continue ;;
    esac
    package=$(owner "$file") || { echo "$file: no package holds it"; missing=1; continue; }
    grep -qxF "$package" <<<"$within" && continue
    [[ $scope != Depends && $optional == *" $package "* ]] && continue
    echo "$scope lacks $package, which holds $file"
    missing=1
  done <"$work/loaded"
  [ "$missing" -eq 0 ]
}
check "the package depends on every plugin, library and font the program loads" loadeddepends
contents() {
  dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./usr/||' | sort >"$work/packaged"
  diff -U0 "$work/expected" "$work/packaged"
}
check "package contents match the installed tree" contents
check "lintian reports no error" lintian --fail-on error --display-info "$deb"
grep -E '^[EWI]:' "$work/out" | sed 's/^/installcheck: lintian: /' || true

echo "installcheck: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

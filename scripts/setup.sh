#!/usr/bin/env bash
# Installs what building and testing need: Debian packages and the DjVu library's C++ headers,
# with its sources beside them for the ThreadSanitizer build (scripts/build-tsan-djvu.sh).
# Safe to run again; does nothing slow when everything is already in place.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
deps="$root/.deps"
headers="$deps/djvulibre/libdjvu"

packages=(cmake g++ make pkg-config qt6-base-dev libxcb-xkb-dev libdjvulibre-dev libdjvulibre-text
          djvulibre-bin libgtest-dev libbenchmark-dev dpkg-dev patch fonts-baekmuk)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

updated=no
apt_update() {
  [ "$updated" = yes ] && return 0
  "${sudo_cmd[@]}" apt-get update -qq
  updated=yes
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  apt_update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

version=$(dpkg-query -W -f='${Version}' libdjvulibre-dev)
stamp="$deps/djvulibre/VERSION"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ] && [ -f "$headers/DjVuDocEditor.h" ] \
   && [ -f "$headers/DjVuDocEditor.cpp" ]; then
  exit 0
fi

# Source entries mirror the machine's own binary entries, so no host is named here.
src_list=/etc/apt/sources.list.d/quillfern-deb-src.sources
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/ ; then
  echo "setup: adding source entries derived from the apt sources"
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    case "$f" in *quillfern*) continue ;; esac
    sed -E 's/^Types:.*/Types: deb-src/' "$f" >>"$tmp"
    echo >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed -E 's/^deb /deb-src /' >"$tmp.list" || true
    [ -s "$tmp.list" ] && "${sudo_cmd[@]}" cp "$tmp.list" /etc/apt/sources.list.d/quillfern-deb-src.list
    rm -f "$tmp.list"
  fi
  [ -s "$tmp" ] && "${sudo_cmd[@]}" cp "$tmp" "$src_list"
  rm -f "$tmp"
  updated=no
fi
apt_update

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "setup: fetching the headers and sources of djvulibre $version"
chmod 755 "$work"
(cd "$work" && apt-get source -qq "djvulibre=$version" >/dev/null)
srcdir=$(find "$work" -maxdepth 1 -type d -name 'djvulibre-*' | head -n 1)
[ -n "$srcdir" ] && [ -d "$srcdir/libdjvu" ] || { echo "setup: the source package has no libdjvu folder" >&2; exit 1; }

rm -rf "$deps/djvulibre"
mkdir -p "$headers"
cp "$srcdir"/libdjvu/*.h "$srcdir"/libdjvu/*.cpp "$headers/"
echo "$version" >"$stamp"
echo "setup: headers and sources in $headers"

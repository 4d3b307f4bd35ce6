#!/usr/bin/env bash
# Builds the DjVu library's sources (kept by scripts/setup.sh) with
# ThreadSanitizer into a static library for the ThreadSanitizer build, so that
# the sanitizer sees the library's own accesses and locks. A small patch makes
# the few reads the library does outside its locks by design atomic. The
# result, with the patched sources whose headers the program must compile
# against, is kept in .deps/djvulibre-tsan and built again only when the library's version,
# the patch, the configuration, the compiler or this script change.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sources="$root/.deps/djvulibre/libdjvu"
out="$root/.deps/djvulibre-tsan"
patch_file="$root/cmake/djvu-tsan/atomic-reads.patch"
config="$root/cmake/djvu-tsan/config.h"

installed=$(dpkg-query -W -f='${Version}' libdjvulibre-dev)
if [ ! -f "$sources/DjVuDocument.cpp" ] || [ "$(cat "$root/.deps/djvulibre/VERSION")" != "$installed" ]; then
  echo "build-tsan-djvu: the sources of djvulibre $installed are missing: run scripts/setup.sh" >&2
  exit 1
fi

flags=(-O2 -g -fsanitize=thread -fno-omit-frame-pointer -pthread -w -DHAVE_CONFIG_H -DNDEBUG
       -I"$(dirname "$config")")
key="$installed $(g++ -dumpfullversion) $(cat "$patch_file" "$config" "$root/cmake/djvu/config.h" \
  "${BASH_SOURCE[0]}" | sha256sum | cut -d' ' -f1)"
if [ -f "$out/KEY" ] && [ "$(cat "$out/KEY")" = "$key" ]; then
  exit 0
fi

echo "build-tsan-djvu: building djvulibre $installed with ThreadSanitizer"
started=$SECONDS
# Built where it stays, so that the reports name its patched sources; the key
# is written last, so that an interrupted build is made again.
rm -rf "$out"
mkdir -p "$out/src"
cp "$sources"/*.h "$sources"/*.cpp "$out/src/"
patch -s -p1 -d "$out/src" <"$patch_file"
printf '%s\0' "$out"/src/*.cpp | xargs -0 -P "$(nproc)" -I{} g++ "${flags[@]}" -c {} -o {}.o
ar rcs "$out/libdjvulibre-tsan.a" "$out"/src/*.o
rm -f "$out"/src/*.o
echo "$key" >"$out/KEY"
echo "build-tsan-djvu: $out/libdjvulibre-tsan.a built in $((SECONDS - started)) s"

#!/usr/bin/env bash
# Puts the FM core the host links (Nuked OPL3 in Debian's libadplug) where the
# page's build compiles it: fetch_fm_core.sh VERSION DESTINATION.
# The source package of that exact version comes from Debian's archive
# through apt, checked against the archive's signed index, with apt's state
# and lists kept in a private folder: the system's apt configuration is
# neither read for sources nor changed. It is kept in the user's cache, so
# that only the first build needs the network.
set -euo pipefail
version=$1
destination=$2
core_files=(src/nukedopl.c src/nukedopl.h src/nemuopl.cpp src/nemuopl.h src/opl.h)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vurkpent/adplug-$version

fail() { echo "The FM core's source (Debian's adplug $version) $1" >&2; exit 1; }

fetch() {
  local apt=$cache/apt work
  mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/parts" "$apt/preferences"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
    > "$apt/sources.list"
  local options=(
    -o Dir::State="$apt" -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt"
    -o Dir::Cache::Archives="$apt/archives" -o Dir::Etc::SourceList="$apt/sources.list"
    -o Dir::Etc::SourceParts="$apt/parts" -o Dir::Etc::PreferencesParts="$apt/preferences"
    -o Dir::Etc::Preferences="$apt/preferences/none" -o Debug::NoLocking=1
    -o APT::Sandbox::User="$(id -un)" -o Acquire::Languages=none -qq)
  # apt-get update exits 0 when nothing could be fetched: the index is the test.
  apt-get "${options[@]}" update >/dev/null 2>&1 || true
  compgen -G "$apt/lists/*_Sources*" >/dev/null || return 1
  work=$(mktemp -d "$cache/unpack.XXXXXX")
  (cd "$work" && apt-get "${options[@]}" source --download-only "adplug=$version" >/dev/null 2>&1 &&
     dpkg-source -x ./*.dsc tree >/dev/null 2>&1) || { rm -rf "$work"; return 1; }
  mkdir -p "$cache/package" "$cache/core"
  cp "$work"/*.dsc "$work"/*.tar.* "$cache/package/"
  for file in "${core_files[@]}" COPYING; do cp "$work/tree/$file" "$cache/core/"; done
  rm -rf "$work" "$apt"
}

if [ ! -f "$cache/core/COPYING" ]; then
  mkdir -p "$cache"
  fetch || { rm -rf "$cache"; fail "could neither be fetched from deb.debian.org nor found in $cache"; }
fi
mkdir -p "$destination/adplug"
for file in "${core_files[@]}"; do cp "$cache/core/$(basename "$file")" "$destination/adplug/"; done
cp "$cache/core/COPYING" "$destination/COPYING"

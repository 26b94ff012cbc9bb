#!/usr/bin/env bash
# Installs everything the build, the program and the tests need on Debian 12, and builds luabind for Lua 5.1.
# Safe to run again: it only installs what is missing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
deps="$root/.deps"

packages=(
    build-essential cmake ninja-build ccache pkg-config git dpkg-dev
    libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libgles-dev
    liblua5.1-0-dev lua5.1
    libboost-dev libboost-system-dev libboost-filesystem-dev libboost-date-time-dev
    libtinyxml-dev libexpat1-dev libtheora-dev libogg-dev libzip-dev zip
    libpng-dev libjpeg-dev libsndfile1-dev libstb-dev
    libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
    fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# luabind: Debian's binary package is built for Lua 5.2 and aborts under 5.1, so its source package is
# fetched through a private apt configuration (never touching /etc/apt) and built by CMake against Lua 5.1.
luabind_src="$deps/luabind"
if [ ! -f "$luabind_src/luabind/luabind.hpp" ]; then
    apt_dir="$deps/apt"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/sources.list.d"
    codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
    mirror="$(grep -hE '^(URIs:|deb )' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
              /etc/apt/sources.list.d/*.sources 2>/dev/null | grep -oE 'https?://[^ ]+' \
              | grep -E '/debian/?$' | head -n1 || true)"
    [ -n "$mirror" ] || mirror="http://deb.debian.org/debian"
    echo "deb-src $mirror $codename main" > "$apt_dir/sources.list"
    apt_opts=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
              -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache::Archives="$apt_dir/archives"
              -o APT::Sandbox::User=root)
    apt-get "${apt_opts[@]}" update -qq
    work="$deps/luabind-fetch"
    rm -rf "$work" && mkdir -p "$work"
    (cd "$work" && apt-get "${apt_opts[@]}" source -qq luabind >/dev/null)
    unpacked="$(find "$work" -maxdepth 1 -mindepth 1 -type d -name 'luabind-*' | head -n1)"
    [ -n "$unpacked" ] || { echo "setup: luabind source package did not unpack" >&2; exit 1; }
    rm -rf "$luabind_src"
    mv "$unpacked" "$luabind_src"
    rm -rf "$work"
fi
echo "setup: ready"

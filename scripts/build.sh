#!/usr/bin/env bash
# Configures and builds into a folder: build.sh <build-folder> [cmake options...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
# One compiler cache for every clone on the machine: paths are taken relative to the clone, so a second clone in
# another folder hits what the first one compiled.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zentrelw6-ccache}
export CCACHE_BASEDIR=$top
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
# clang compiles the project in about two thirds of GCC's time, the tests' unoptimised units in half (GCC builds it
# too: CC=gcc CXX=g++). A folder keeps the compiler it was made with.
export CC=${CC:-clang} CXX=${CXX:-clang++}
if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$top" -B "$dir" -G Ninja "$@"
else
    cmake "$dir" "$@" >/dev/null
fi
# ZOR_JOBS caps the parallel jobs where several builds share one machine; ZOR_TARGETS builds only those targets.
targets=()
for target in ${ZOR_TARGETS:-}; do
    targets+=(--target "$target")
done
cmake --build "$dir" --parallel "${ZOR_JOBS:-$(nproc)}" "${targets[@]}"

#!/usr/bin/env bash
# Fuzzes one target of tests/fuzz with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer:
#
#   bash scripts/fuzz.sh TARGET SECONDS
#
# TARGET names a folder of tests/fuzz/corpus (pool_command, pool_text,
# trim_filter, utf_codec, iso_time, ...). The build (clang) lands in build/fuzz; new inputs go to build/fuzz/corpus/TARGET
# (the seeds in tests/fuzz/corpus/TARGET are only read) and a finding to
# build/fuzz/findings/TARGET. Replay a finding with the ordinary test build:
#   build/test/bin/fuzz_TARGET FILE
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: scripts/fuzz.sh TARGET [SECONDS]" >&2
  exit 2
fi
target=$1
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
seeds=$root/tests/fuzz/corpus/$target
if [ ! -d "$seeds" ]; then
  echo "fuzz.sh: no fuzz target \"$target\" (no folder $seeds)" >&2
  exit 2
fi
bash "$root/scripts/deps.sh" fuzz

build=$root/build/fuzz
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=1
# Coverage for the fuzzer in every library; the sanitizer runtime is shared, so
# that the project's shared libraries can use it.
flags="-fsanitize=fuzzer-no-link -shared-libsan -gline-tables-only"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-shared-libsan" -DCMAKE_SHARED_LINKER_FLAGS="-shared-libsan" \
  -DCMAKE_MODULE_LINKER_FLAGS="-shared-libsan" \
  -DFONTIS_SANITIZE=ON -DFONTIS_TESTS=ON -DFONTIS_FUZZ=ON >/dev/null
cmake --build "$build" -j8 --target "fuzz_$target"

# Inputs stay short, but for the markup readers: an element past the attribute
# bound (4096 attributes) takes 16 to 30 kB, and the fuzzer is to reach the
# parse's refusal of it.
case $target in
  feedreader_html | feedreader_xml | xlsx_workbook) max_len=65536 ;;
  *) max_len=4096 ;;
esac

corpus=$build/corpus/$target
findings=$build/findings/$target
mkdir -p "$corpus" "$findings"
cd "$build"
# The shared sanitizer runtime lives in clang's own folder.
runtime=$(dirname "$(clang-14 -print-file-name=libclang_rt.asan-x86_64.so)")
export LD_LIBRARY_PATH=$runtime${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
# Leaks are findings too: each input's pool is deleted after it. libFuzzer links
# libstdc++ ahead of the shared sanitizer runtime, which is harmless here.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:verify_asan_link_order=0} \
  "$build/bin/fuzz_$target" "$corpus" "$seeds" \
  -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -max_len="$max_len" \
  -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$findings/"

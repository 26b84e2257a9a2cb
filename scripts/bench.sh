#!/usr/bin/env bash
# Builds the benchmarks (Release, no sanitizers, in build/bench) and runs them:
#   bench_pool_assign     pool assignment beside an unordered_map and an OSC library; memory per field
#   bench_udp_ingest      UDP datagrams through the listener and the pool plug-in beside bare loops
#   bench_frame_overhead  frame time with N idle instances beside a function-pointer floor
#   bench_scene_printer   a frame of kestra-host run beside a frame of the library
#   bench_container_delete deleting many containers beside creating them
#   bench_json_reader     the reader's whole answer to a JSON document beside simdjson's bare parse
#   bench_sqlite_functions the reader's own SQLite instr and replace beside SQLite's
#   bench_secret_policy   the secrets rule beside one copying pass, at 64 KiB and 4 MiB
#   bench_postgres_read   a PostgreSQL reader's one-row read beside libpq's connect-and-query
# Each prints Google Benchmark's table and then its summary lines. Extra
# arguments go to every program, e.g. --benchmark_min_time=2 or
# --benchmark_filter=BM_Pool.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# The OSC peer of the pool benchmark is optional: install it when apt can.
if ! dpkg-query -W -f='${Status}' liblo-dev 2>/dev/null | grep -q "install ok installed"; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  { $SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq liblo-dev; } ||
    echo "liblo-dev not installed: the pool benchmark runs without the OSC peer" >&2
fi
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFONTIS_SANITIZE=OFF \
      -DFONTIS_TESTS=OFF -DFONTIS_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
# The pool registry reads ./Fontis.ini: run where there is none.
work="$build/work"
mkdir -p "$work"
cd "$work"
for program in bench_pool_assign bench_udp_ingest bench_frame_overhead bench_scene_printer bench_container_delete bench_json_reader \
  bench_sqlite_functions bench_secret_policy bench_postgres_read; do
  [ -x "../bin/$program" ] || { echo "$program: not built" >&2; exit 1; }
  echo
  echo "== $program"
  "../bin/$program" "$@"
done

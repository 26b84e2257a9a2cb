#!/usr/bin/env bash
# The main job: the stand-in host runs a scoreboard scene driven by pool
# commands arriving over UDP on loopback, replayed from a match feed: texts, the
# lead as a number, a team colour, a goal banner, a condition and a timer.
# (tests/demo runs the same scene and feed in a short form.)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=build/release
echo "building $build ..."
# Quiet unless something fails.
if ! log=$( { cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFONTIS_TESTS=OFF &&
              cmake --build "$build" -j"$(nproc)"; } 2>&1 ); then
  echo "$log" >&2
  exit 1
fi

scene=examples/scoreboard/scoreboard.json
feed=examples/scoreboard/match.feed
port=7124

echo "kestra-host runs $scene, listening on UDP 127.0.0.1:$port;"
echo "$feed is replayed into it. Every change the plug-ins make is printed with its frame:"
# The host runs at 25 frames per second long enough for the whole feed.
"$build/bin/kestra-host" run "$scene" --fps 25 --frames 360 --changes-only --plugins "$build/plugins" \
  | grep --line-buffered -E 'Scoreboard/.* -> |loaded|listening|stopped' &
host_pid=$!
trap 'kill $host_pid 2>/dev/null || true' EXIT
sleep 1

while IFS= read -r line; do
  case "$line" in ''|'#'*) continue ;; esac
  pause=${line%% *}
  text=${line#* }
  sleep "$((pause / 1000)).$(printf '%03d' $((pause % 1000)))"
  printf '%s' "$text" > "/dev/udp/127.0.0.1/$port"
done < "$feed"

wait $host_pid
trap - EXIT

#!/usr/bin/env bash
# Sends pool commands as UDP datagrams to a pool plug-in listening on this
# machine (127.0.0.1), with bash's own /dev/udp: no other tool is needed.
#   bash scripts/send.sh PORT 'score=3;' ['title=Final;' ...]   one datagram per argument
#   bash scripts/send.sh PORT < FEED                            replays a feed file
# A feed file holds one datagram a line after its pause in milliseconds
# ("300 score[0]=1;"); empty lines and lines starting with '#' are skipped.
set -euo pipefail
if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
  echo "usage: bash scripts/send.sh PORT [DATAGRAM ...]  (no datagram: a feed file on standard input)" >&2
  exit 1
fi
port=$1
shift
send() { printf '%s' "$1" > "/dev/udp/127.0.0.1/$port"; }
if [ $# -gt 0 ]; then
  for text in "$@"; do send "$text"; done
  exit 0
fi
while IFS= read -r line || [ -n "$line" ]; do
  case "$line" in ''|'#'*) continue ;; esac
  pause=${line%% *}
  [[ $pause =~ ^[0-9]+$ ]] || { echo "send.sh: not 'PAUSE DATAGRAM': $line" >&2; exit 1; }
  sleep "$((pause / 1000)).$(printf '%03d' $((pause % 1000)))"
  send "${line#* }"
done

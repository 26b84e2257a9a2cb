#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the demo and the benchmarks
# need, only those that are missing. "deps.sh fuzz" installs what scripts/fuzz.sh
# needs instead (clang and its libFuzzer runtime); the ordinary build does without.
set -euo pipefail
if [ "${1:-}" = "fuzz" ]; then
  pkgs=(cmake ninja-build clang-14 libclang-rt-14-dev libgtest-dev nlohmann-json3-dev libglm-dev libcurl4-openssl-dev libsimdjson-dev libxml2-dev pkg-config libzip-dev libxlsxwriter-dev unixodbc-dev libpq-dev)
else
  pkgs=(cmake ninja-build g++ clang-format pkg-config libgtest-dev libbenchmark-dev nlohmann-json3-dev libglm-dev libglu1-mesa-dev libcurl4-openssl-dev libsimdjson-dev libxml2-dev libzip-dev libxlsxwriter-dev python3-pyftpdlib unixodbc-dev libpq-dev libsqliteodbc odbc-postgresql postgresql locales)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
if [ "${1:-}" != "fuzz" ]; then
  # The burst tests need a receive queue of 8 MiB; without CAP_NET_ADMIN a
  # socket gets at most net.core.rmem_max. Raised where this user may.
  want=8388608
  have=$(cat /proc/sys/net/core/rmem_max 2>/dev/null || echo "$want")
  caps=$((16#$(awk '/^CapEff/ {print $2}' /proc/self/status 2>/dev/null || echo 0)))
  if [ "$have" -lt "$want" ] && [ $(( (caps >> 12) & 1 )) -eq 0 ]; then  # 12: CAP_NET_ADMIN
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo -n"
    $SUDO sysctl -q -w net.core.rmem_max="$want" 2>/dev/null ||
      echo "note: net.core.rmem_max is $have; the UDP burst tests need $want (sysctl -w net.core.rmem_max=$want)" >&2
  fi
fi

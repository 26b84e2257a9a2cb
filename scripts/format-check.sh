#!/usr/bin/env bash
# Checks that every C and C++ source in the repository is laid out as
# .clang-format says; "format-check.sh fix" lays them out instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' '*.hpp' '*.c' 2>/dev/null || find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print)
if [ "${1:-}" = "fix" ]; then
  clang-format -i "${sources[@]}"
  exit 0
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! clang-format --dry-run --Werror "${sources[@]}" 2>"$report"; then
  grep -o '^[^:]*:[0-9]*:[0-9]*: ' "$report" | cut -d: -f1 | sort -u | sed 's/^/not formatted: /' >&2
  echo "format: run scripts/format-check.sh fix" >&2
  exit 1
fi
echo "format: ${#sources[@]} sources as .clang-format says"

#!/usr/bin/env bash
# Writes the golden registration texts (tests/registration/golden/<Plugin>.txt)
# from the test build, after a deliberate change to a plug-in's parameters.
# Review the diff before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
cmake --build "$build" --target registration_golden_test
FONTIS_UPDATE_GOLDEN=1 ctest --test-dir "$build" -R '^registration_golden_test$' --output-on-failure
git status --short tests/registration/golden

#!/usr/bin/env bash
# Checks the default configuration (no sanitizers) without building it: CMake
# configures build/plain, and every test source is compiled there with
# -fsyntax-only, so code that compiles only with the sanitizer definitions
# fails here too, at a small part of a full build's cost.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/plain
cmake -S . -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
python3 - "$build/compile_commands.json" "$PWD/tests/" "${JOBS:-$(nproc)}" <<'PY'
import concurrent.futures, json, shlex, subprocess, sys

commands, tests_dir, jobs = sys.argv[1], sys.argv[2], int(sys.argv[3])

def syntax_only(entry):
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    kept, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif a not in ("-c", "-MD", "-MMD"):
            kept.append(a)
    return kept[:1] + ["-fsyntax-only"] + kept[1:]

entries = [e for e in json.load(open(commands)) if e["file"].startswith(tests_dir)]

def run(entry):
    done = subprocess.run(syntax_only(entry), cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], done.returncode, done.stderr

failed = 0
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    for name, code, err in pool.map(run, entries):
        if code:
            failed += 1
            sys.stderr.write(f"plain configuration: {name} does not compile\n{err}\n")
print(f"plain configuration: {len(entries) - failed} of {len(entries)} test sources compile")
sys.exit(1 if failed else 0)
PY

#!/usr/bin/env bash
# Fuzzes the readers of outside input with libFuzzer (clang, with
# AddressSanitizer and UndefinedBehaviorSanitizer): the INI reader, the
# registry file, the integer reader, the driver's login and transaction
# buffers, its reading of the client's statement answer and of the rows it
# fetches, the connect procedure over any pair of definition files, the
# backup reader of emptytrigger-cli, and the reading of a library file's
# import list (tests/fuzz).
#
#   scripts/fuzz.sh                          every harness for 20 seconds each
#   scripts/fuzz.sh --seconds 3600 connect   one harness for an hour
#
# Harnesses: one per folder of seeds in tests/fuzz/corpus, or per program
# that makes its seeds, tests/fuzz/seeds/<harness>.cpp (for seeds that are
# binary files; building the harness writes them into
# build/fuzz/tests/fuzz/seeds/<harness>). Each starts from its seeds, the
# inputs kept from earlier crashes (tests/fuzz/regressions/<harness>) and what earlier
# runs on this machine learnt (build/fuzz/corpus/<harness>, where new inputs
# go; it is not committed). An input that crashes a harness, breaks one of
# its properties or hangs it is kept in tests/fuzz/regressions/<harness>/
# and the script fails: commit the input with the fix, and the ordinary
# test run replays it from then on.
#
# FUZZ_BUILD_DIR names the build directory (default build/fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: scripts/fuzz.sh [--seconds N] [harness...]" >&2
  exit 2
}

all=(tests/fuzz/corpus/*/ tests/fuzz/seeds/*.cpp)
all=("${all[@]%/}")
all=("${all[@]%.cpp}")
all=("${all[@]##*/}")
seconds=20
harnesses=()
while (($#)); do
  case $1 in
    --seconds) [[ ${2:-} =~ ^[0-9]+$ ]] || usage; seconds=$2; shift 2 ;;
    -*) usage ;;
    *) [[ " ${all[*]} " == *" $1 "* ]] || usage; harnesses+=("$1"); shift ;;
  esac
done
((${#harnesses[@]})) || harnesses=("${all[@]}")

scripts/install-deps.sh

build=${FUZZ_BUILD_DIR:-build/fuzz}
source scripts/sanitized-build.sh
# The library code is instrumented for coverage; only the harnesses are
# linked with libFuzzer's main (tests/fuzz/CMakeLists.txt).
configure_sanitized_build "$build" fuzzer-no-link,address,undefined -DEMPTYTRIGGER_FUZZING=ON
cmake --build "$build" -j2 --target "${harnesses[@]/#/fuzz_}"

failed=0
for harness in "${harnesses[@]}"; do
  learnt=$build/corpus/$harness
  artifacts=$build/artifacts/$harness
  kept=tests/fuzz/regressions/$harness
  log=$build/fuzz-$harness.log
  mkdir -p "$learnt" "$artifacts"
  rm -f "$artifacts"/*
  corpora=("$learnt")
  for seeds in "tests/fuzz/corpus/$harness" "$build/tests/fuzz/seeds/$harness" "$kept"; do
    [[ -d $seeds ]] && corpora+=("$seeds")
  done
  if "$build/bin/fuzz_$harness" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "${corpora[@]}" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: //p' "$log")
    echo "fuzz $harness: ${runs:-?} inputs in ${seconds}s, no failure"
  else
    failed=1
    echo "fuzz $harness: FAILED, see $log" >&2
    mkdir -p "$kept"
    for artifact in "$artifacts"/*; do
      [[ -f $artifact ]] || continue
      cp "$artifact" "$kept/"
      echo "fuzz $harness: kept $kept/$(basename "$artifact")" >&2
    done
  fi
done
exit $failed

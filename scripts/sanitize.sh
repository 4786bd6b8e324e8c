#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang) in a build directory of its own, and runs every test there: unit,
# driver and database tests (embedded engine and loopback server), window
# tests (offscreen), end-to-end tests (Xvfb) and the fuzz harnesses'
# regression inputs. A report from either sanitizer fails the test it
# happens in.
#
#   scripts/sanitize.sh                  build, then run every test
#   scripts/sanitize.sh -R Driver        ctest's arguments pick the tests
#
# SANITIZE_BUILD_DIR names the build directory (default build/sanitize).
#
# The driver, the recording client and the stand-in driver are shared
# libraries that the tests load at run time. Built with the same flags, they
# are checked as well: clang links the sanitizer runtime into each program
# only, and the libraries use that one. The Firebird client and the Qt
# libraries are not instrumented; what LeakSanitizer finds in them is
# listed, with the reason, in scripts/sanitizer-suppressions.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=${SANITIZE_BUILD_DIR:-build/sanitize}
source scripts/sanitized-build.sh
ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:$ASAN_OPTIONS
configure_sanitized_build "$build" address,undefined
cmake --build "$build" -j2
cd "$build"
ctest --output-on-failure -j2 "$@"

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
sanitizers=address,undefined
flags="-fsanitize=$sanitizers -fno-sanitize-recover=all -fno-omit-frame-pointer"

# Set for the build as well: test discovery runs the test programs.
# intercept_tls_get_addr=0: LeakSanitizer (clang 14) follows the dynamic
# thread-local blocks it recorded through __tls_get_addr, and with the
# Firebird client's blocks (a library loaded at run time) those records
# can be stale at exit, which crashes its leak check ("Tracer caught
# signal 11"). Without them it scans each thread's own TLS area, which
# still reaches the dynamic blocks.
suppressions=$PWD/scripts/sanitizer-suppressions.txt
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$suppressions:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$sanitizers" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=$sanitizers" \
  -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=$sanitizers" >/dev/null
cmake --build "$build" -j2
cd "$build"
ctest --output-on-failure -j2 "$@"

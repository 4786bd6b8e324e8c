# Sourced by scripts/sanitize.sh and scripts/fuzz.sh: the clang build with
# AddressSanitizer and UndefinedBehaviorSanitizer that both run in, and the
# sanitizers' options for the programs of that build.
#
#   configure_sanitized_build BUILD_DIR INSTRUMENTATION [CMAKE_OPTION...]
#
# INSTRUMENTATION is the -fsanitize list the code is compiled with; every
# program and library is linked with AddressSanitizer and
# UndefinedBehaviorSanitizer.

# Set for the build as well: test discovery runs the test programs.
# intercept_tls_get_addr=0: LeakSanitizer (clang 14) follows the dynamic
# thread-local blocks it recorded through __tls_get_addr, and with the
# Firebird client's blocks (a library loaded at run time) those records
# can be stale at exit, which crashes its leak check ("Tracer caught
# signal 11"). Without them it scans each thread's own TLS area, which
# still reaches the dynamic blocks.
export ASAN_OPTIONS=intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$PWD/scripts/sanitizer-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

configure_sanitized_build() {
  local build=$1 instrumentation=$2
  shift 2
  local flags="-fsanitize=$instrumentation -fno-sanitize-recover=all -fno-omit-frame-pointer"
  local linked=-fsanitize=address,undefined
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$linked" \
    -DCMAKE_SHARED_LINKER_FLAGS="$linked" \
    -DCMAKE_MODULE_LINKER_FLAGS="$linked" "$@" >/dev/null
}

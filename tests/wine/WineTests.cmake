# The test programs of a Windows build, run under Wine on this machine. Each
# build tree has a Wine environment of its own in <build>/wine (see
# scripts/wine-test-env.sh): a Wine prefix, made by the first program run,
# and for a test run an X server of its own with one Wine session.
#
# Defines et_discover_tests(<target> [GUI] [SUFFIX <suffix>] [PROPERTIES
# <name> <value>...]): registers the cases of a GoogleTest program to run
# under Wine; GUI ones take turns on the session's one display, whose focus
# they share. A program registered more than once (under several locales,
# say) gives each registration a suffix for its cases' names. Where Wine
# cannot run this build's programs (32-bit ones on a machine without 32-bit
# Wine), one skipped test per program says so instead. The properties take
# one value each: FIXTURES_REQUIRED and RESOURCE_LOCK are the function's own
# (a test that needs more set-up makes it part of the fixture wine_session,
# with FIXTURES_SETUP wine_session). Programs run with the environment the
# tests give them (ENVIRONMENT WINEDLLPATH=..., say).

set(WINE_TEST_ENV ${PROJECT_SOURCE_DIR}/scripts/wine-test-env.sh)
set(WINE_DIR ${CMAKE_BINARY_DIR}/wine)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  find_program(WINE_LOADER wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
else()
  find_program(WINE_LOADER wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
endif()

if(WINE_LOADER)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_TEST_ENV} ${WINE_DIR} ${WINE_LOADER} test)
  # Whether Wine here runs this build's programs at all: a kernel without
  # 32-bit support cannot start 32-bit Wine, whatever is installed.
  if(NOT DEFINED EMPTYTRIGGER_WINE_RUNS)
    message(STATUS "Trying a program of this build under Wine (the first run makes the Wine prefix)")
    try_run(probe_exit_code probe_built
            SOURCE_FROM_CONTENT wine_probe.c "int main(void) { return 42; }"
            RUN_OUTPUT_VARIABLE probe_output)
    if(probe_built AND probe_exit_code EQUAL 42)
      set(runs ON)
    else()
      set(runs OFF)
      # Nothing will run in it.
      file(REMOVE_RECURSE ${WINE_DIR})
    endif()
    set(EMPTYTRIGGER_WINE_RUNS ${runs} CACHE BOOL "Whether Wine on this machine runs this build's programs")
  endif()
else()
  set(EMPTYTRIGGER_WINE_RUNS OFF)
endif()

if(EMPTYTRIGGER_WINE_RUNS)
  message(STATUS "Test programs run under ${WINE_LOADER}")
  add_executable(wine_desktop_keeper wine/DesktopKeeper.cpp)
  target_link_libraries(wine_desktop_keeper PRIVATE advapi32)
  # The session of one test run: every Wine test requires it. A persistent
  # wineserver starts each program in well under a second instead of seconds,
  # and ends every Wine process left over at the end (which could otherwise
  # keep ctest waiting on its output).
  add_test(NAME wine_session_start COMMAND ${WINE_TEST_ENV} ${WINE_DIR} ${WINE_LOADER} start
                                           $<TARGET_FILE:wine_desktop_keeper>)
  add_test(NAME wine_session_end COMMAND ${WINE_TEST_ENV} ${WINE_DIR} ${WINE_LOADER} stop)
  set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine_session)
  set_tests_properties(wine_session_end PROPERTIES FIXTURES_CLEANUP wine_session)
else()
  message(STATUS "Wine cannot run this build's programs here: the tests that need it are skipped")
endif()

# et_skipped_test(<name> <reason>): a test that only says why it cannot run
# here, and counts as skipped.
function(et_skipped_test name reason)
  add_test(NAME ${name} COMMAND sh -c "echo 'Skipped: ${reason}'; exit 77")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()

function(et_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "GUI" "SUFFIX" "PROPERTIES")
  if(NOT EMPTYTRIGGER_WINE_RUNS)
    et_skipped_test(${target}_under_wine${arg_SUFFIX}
                    "Wine on this machine cannot run ${CMAKE_SYSTEM_PROCESSOR} Windows programs")
    return()
  endif()
  set(properties FIXTURES_REQUIRED wine_session ${arg_PROPERTIES})
  if(arg_GUI)
    list(APPEND properties RESOURCE_LOCK wine_display)
  endif()
  # The programs are listed when the tests run, not when they are built:
  # listing under Wine takes seconds, and the first one waits for Wine's
  # services to start.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 TEST_SUFFIX "${arg_SUFFIX}"
                       PROPERTIES ${properties})
endfunction()

# Writes the header that names the commit a build comes from:
#   cmake -DSOURCE_DIR=<source tree> -DOUTPUT=<header> [-DGIT_EXECUTABLE=<git>]
#         -P WriteBuildCommit.cmake
# The commit is git's abbreviated name of HEAD, with "-dirty" when tracked
# files differ from it (untracked ones do not count, as for git describe);
# "unknown" when the source tree is no git checkout of its own (an unpacked
# archive, also one unpacked inside another checkout) or git is missing.
#
# Run when the tree is configured and again at every build, so that a
# rebuild after a new commit names it. The header is rewritten only when
# its text changes: a build on the same commit recompiles nothing.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<source tree> -DOUTPUT=<header> -P WriteBuildCommit.cmake")
endif()
if(NOT GIT_EXECUTABLE)
  find_program(GIT_EXECUTABLE git)
endif()
# Reading the state must not write git's index (git status refreshes it
# where it may, unless told not to): other work may be going on in the same
# checkout.
set(ENV{GIT_OPTIONAL_LOCKS} 0)

set(commit unknown)
if(GIT_EXECUTABLE)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
                  WORKING_DIRECTORY ${SOURCE_DIR}
                  OUTPUT_VARIABLE top RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT failed)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" source)
    if(top STREQUAL source)
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=8 --verify HEAD
                      WORKING_DIRECTORY ${SOURCE_DIR}
                      OUTPUT_VARIABLE head RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(NOT failed AND head MATCHES "^[0-9a-f]+$")
        set(commit ${head})
        # A line for each tracked file whose index or work tree differs from
        # HEAD. (git diff would tell as well, but it writes the index; git
        # diff-index reads no file and takes one merely touched for changed.)
        execute_process(COMMAND ${GIT_EXECUTABLE} status --porcelain --untracked-files=no
                        WORKING_DIRECTORY ${SOURCE_DIR}
                        OUTPUT_VARIABLE changes RESULT_VARIABLE failed ERROR_QUIET)
        if(NOT failed AND NOT changes STREQUAL "")
          string(APPEND commit -dirty)
        endif()
      endif()
    endif()
  endif()
endif()

set(text "// Generated at build time by version/WriteBuildCommit.cmake: the commit
// this build comes from. Read by the C++ sources and by the resource compiler.
#ifndef EMPTYTRIGGER_BUILD_COMMIT_H
#define EMPTYTRIGGER_BUILD_COMMIT_H

#define ET_BUILD_COMMIT \"${commit}\"

#ifndef RC_INVOKED
#include <string_view>

inline constexpr std::string_view kBuildCommit = ET_BUILD_COMMIT;
#endif

#endif
")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()

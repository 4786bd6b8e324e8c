# Which window system the window layer is built on: one backend per build.
# Read by every folder whose build depends on the choice, whichever of them
# is configured first.
include_guard(GLOBAL)

set(EMPTYTRIGGER_WINDOW_LAYER qt CACHE STRING "The window system under the window layer: qt or win32")
set_property(CACHE EMPTYTRIGGER_WINDOW_LAYER PROPERTY STRINGS qt win32)

if(EMPTYTRIGGER_WINDOW_LAYER STREQUAL "qt")
  include(${CMAKE_CURRENT_LIST_DIR}/qt/ProgramIcon.cmake)
elseif(EMPTYTRIGGER_WINDOW_LAYER STREQUAL "win32")
  message(FATAL_ERROR "The win32 window layer is not written yet; configure with -DEMPTYTRIGGER_WINDOW_LAYER=qt")
else()
  message(FATAL_ERROR "EMPTYTRIGGER_WINDOW_LAYER is '${EMPTYTRIGGER_WINDOW_LAYER}'; it must be qt or win32")
endif()

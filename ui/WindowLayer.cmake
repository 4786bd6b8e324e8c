# Which window system the window layer is built on: one backend per build,
# Qt by default, the Windows API itself when building for Windows. Read by
# every folder whose build depends on the choice, whichever of them is
# configured first.
include_guard(GLOBAL)

if(WIN32)
  set(default_layer win32)
else()
  set(default_layer qt)
endif()
set(EMPTYTRIGGER_WINDOW_LAYER ${default_layer} CACHE STRING "The window system under the window layer: qt or win32")
set_property(CACHE EMPTYTRIGGER_WINDOW_LAYER PROPERTY STRINGS qt win32)

# The program icon is one picture, kept in the format each backend links in
# (see et_program_icon): ET_PROGRAM_ICON_FORMAT, seen in every folder, is its
# file name extension.
if(EMPTYTRIGGER_WINDOW_LAYER STREQUAL "qt")
  include(${CMAKE_CURRENT_LIST_DIR}/qt/ProgramIcon.cmake)
  set(ET_PROGRAM_ICON_FORMAT xpm CACHE INTERNAL "")
elseif(EMPTYTRIGGER_WINDOW_LAYER STREQUAL "win32")
  if(NOT WIN32)
    message(FATAL_ERROR "The win32 window layer builds for Windows only")
  endif()
  include(${CMAKE_CURRENT_LIST_DIR}/win32/ProgramIcon.cmake)
  set(ET_PROGRAM_ICON_FORMAT ico CACHE INTERNAL "")
else()
  message(FATAL_ERROR "EMPTYTRIGGER_WINDOW_LAYER is '${EMPTYTRIGGER_WINDOW_LAYER}'; it must be qt or win32")
endif()

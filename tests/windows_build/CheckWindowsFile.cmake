# Checks a program or library built for Windows, from its headers as objdump
# reads them, for what a clean Windows needs of it:
#   cmake -DOBJDUMP=<objdump> -DFILE=<file> -DFORMAT=<pei-x86-64|pei-i386>
#         [-DSUBSYSTEM=<Windows GUI|Windows CUI>] [-DEXPORTS=<name;...>]
#         [-DRESOURCE=<name>] -P CheckWindowsFile.cmake
# - it is a file of the build's architecture;
# - it imports from the system's own libraries only: no runtime library of
#   the compiler (libstdc++, libgcc, winpthread), which a clean Windows lacks;
# - a program runs in the expected subsystem, a library exports exactly the
#   listed functions, and the file carries the named resource when asked.

cmake_minimum_required(VERSION 3.25)

# Windows' own libraries that the program and the driver library may use
# (shell32: where the Program Files and Windows folders are).
set(SYSTEM_LIBRARIES advapi32.dll gdi32.dll kernel32.dll msvcrt.dll shell32.dll user32.dll)

execute_process(COMMAND ${OBJDUMP} -p -h ${FILE} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${FILE}")
endif()

set(problems)
if(NOT headers MATCHES "file format ${FORMAT}\n")
  list(APPEND problems "not of the format ${FORMAT}")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
list(TRANSFORM imports REPLACE "DLL Name: " "")
set(imported)
foreach(library IN LISTS imports)
  string(TOLOWER ${library} name)
  list(APPEND imported ${name})
  if(NOT name IN_LIST SYSTEM_LIBRARIES)
    list(APPEND problems "imports ${library}, which is no library of Windows itself")
  endif()
endforeach()
if(NOT imported)
  list(APPEND problems "imports nothing, which no Windows program does: the headers were not read")
endif()

if(DEFINED SUBSYSTEM AND NOT headers MATCHES "Subsystem[ \t]+[0-9a-f]+[ \t]+\\(${SUBSYSTEM}\\)")
  list(APPEND problems "not of the subsystem ${SUBSYSTEM}")
endif()

if(DEFINED EXPORTS)
  string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)*" table "${headers}")
  string(REGEX MATCHALL "\\[ *[0-9]+\\] [A-Za-z_][A-Za-z0-9_@]*" exported "${table}")
  list(TRANSFORM exported REPLACE "^\\[ *[0-9]+\\] " "")
  if(NOT exported STREQUAL EXPORTS)
    list(APPEND problems "exports '${exported}', not '${EXPORTS}'")
  endif()
endif()

if(DEFINED RESOURCE)
  # Resource names are stored in UTF-16, upper case; the section's dump
  # shows its bytes in groups of hexadecimal digits after each address.
  execute_process(COMMAND ${OBJDUMP} -s -j .rsrc ${FILE} OUTPUT_VARIABLE dump ERROR_QUIET)
  string(REGEX MATCHALL "\n [0-9a-f]+ (([0-9a-f]+ )+)" rows "${dump}")
  list(TRANSFORM rows REPLACE "^\n [0-9a-f]+ " "")
  string(REPLACE " " "" bytes "${rows}")
  string(REPLACE ";" "" bytes "${bytes}")
  string(TOUPPER ${RESOURCE} name)
  string(HEX ${name} hex)
  string(REGEX REPLACE "(..)" "\\100" utf16 ${hex})
  string(FIND "${bytes}" "${utf16}" found)
  if(found EQUAL -1)
    list(APPEND problems "carries no resource ${RESOURCE}")
  endif()
endif()

if(problems)
  list(JOIN problems "; " text)
  message(FATAL_ERROR "${FILE}: ${text}")
endif()
message(STATUS "${FILE}: ${FORMAT}, imports ${imported}")

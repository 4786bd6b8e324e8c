# et_version_resource(<target> DESCRIPTION <text> [MANIFEST <file>])
# On Windows, links into the program or library <target> its version
# resource (VersionResource.rc.in): the project's version, the commit of the
# build, <text> as the file's description, and its file name. With MANIFEST,
# <file> goes in as the program's application manifest (RT_MANIFEST 1).
# Elsewhere it does nothing.
#
# The resource compiler reads the generated headers, which the build
# refreshes before anything of <target> is compiled (et_build_commit), so a
# new commit recompiles the resource and relinks the file, and nothing else.
function(et_version_resource target)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION;MANIFEST" "")
  if(NOT arg_DESCRIPTION OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "et_version_resource(${target} DESCRIPTION <text> [MANIFEST <file>])")
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(ET_RESOURCE_FILE_TYPE VFT_APP)
  else()
    set(ET_RESOURCE_FILE_TYPE VFT_DLL)
  endif()
  set(ET_RESOURCE_TARGET ${target})
  set(ET_RESOURCE_DESCRIPTION ${arg_DESCRIPTION})
  set(dependencies ${ET_BUILD_VERSION_HEADER} ${ET_BUILD_COMMIT_HEADER})
  set(ET_RESOURCE_MANIFEST "")
  if(arg_MANIFEST)
    get_filename_component(manifest ${arg_MANIFEST} ABSOLUTE)
    set(ET_RESOURCE_MANIFEST "CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${manifest}\"")
    list(APPEND dependencies ${manifest})
  endif()

  # The variables first, then the file names, which only the generator knows.
  set(template ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc.in)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/VersionResource.rc.in ${template} @ONLY)
  file(GENERATE OUTPUT ${rc} INPUT ${template})
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${dependencies})
  add_dependencies(${target} et_build_commit)
endfunction()

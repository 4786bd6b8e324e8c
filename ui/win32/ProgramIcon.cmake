# et_program_icon(<target> <picture>)
# Links `picture`, a Windows icon file (.ico), into the program `target` as
# its icon: the icon resource MAINICON, where the application object looks
# for it.
function(et_program_icon target picture)
  get_filename_component(ICON_PICTURE ${picture} ABSOLUTE)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_icon.rc)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ProgramIcon.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${ICON_PICTURE})
endfunction()

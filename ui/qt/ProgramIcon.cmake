# et_program_icon(<target> <picture>)
# Links `picture`, a file Qt can read (XPM, PNG, ...), into the program
# `target` as its icon: the Qt resource ":/MAINICON", where the application
# object looks for it.
function(et_program_icon target picture)
  find_package(Qt6 REQUIRED COMPONENTS Core)
  get_filename_component(ICON_PICTURE ${picture} ABSOLUTE)
  set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${target}_icon.qrc)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ProgramIcon.qrc.in ${qrc} @ONLY)
  qt6_add_resources(icon_sources ${qrc})
  target_sources(${target} PRIVATE ${icon_sources})
endfunction()

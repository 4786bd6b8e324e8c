# cmake --install: the programs with their driver library in one folder of
# their own (each looks for the driver, and by default for the definition
# files, beside itself, through its own resolved path), a link to each
# program on the PATH, the manual page and the bash completion.
include(GNUInstallDirs)
set(et_program_dir ${CMAKE_INSTALL_LIBEXECDIR}/emptytrigger)
install(TARGETS EmptyTrigger emptytrigger-cli dbexpint
        RUNTIME DESTINATION ${et_program_dir}
        LIBRARY DESTINATION ${et_program_dir})
install(FILES ${ET_MANUAL_DIR}/emptytrigger-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${ET_MANUAL_DIR}/emptytrigger-cli DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# Relative links, so that the tree can be moved or packaged (DESTDIR).
file(RELATIVE_PATH et_link_target /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${et_program_dir})
foreach(program EmptyTrigger emptytrigger-cli)
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bin}\")
    message(STATUS \"Installing: \${bin}/${program}\")
    file(CREATE_LINK \"${et_link_target}/${program}\" \"\${bin}/${program}\" SYMBOLIC)")
endforeach()

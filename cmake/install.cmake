# What `cmake --install` puts where: the two programs, and on Linux the menu entry, the AppStream
# metainfo, the icon in the hicolor sizes, the man pages, the bash completion, the changelog,
# the key docs and the licences. The Windows zip is gathered by scripts/dist-windows.sh from the
# build instead, with the DLLs it needs.
include(GNUInstallDirs)
# The package's name, not the project's "Vantor" of CMAKE_INSTALL_DOCDIR.
set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/vantor)

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
install(TARGETS vantor-report RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(VANTOR_BUILD_GUI)
  install(TARGETS vantor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(WIN32)
  return()
endif()

# A stripped program keeps the compilers' .comment notes, which say nothing to a user; they go
# too, as Debian's own packages have them gone.
foreach(program vantor-report vantor)
  if(program STREQUAL vantor AND NOT VANTOR_BUILD_GUI)
    continue()
  endif()
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endforeach()

# The version of the changelog's newest entry and of the metainfo's newest release is the
# project's, or the package would say one version and hold another.
file(STRINGS ${packaging}/changelog changelog_head LIMIT_COUNT 1)
file(READ ${packaging}/com.example.vantor.metainfo.xml metainfo)
if(NOT changelog_head MATCHES "^vantor \\(${PROJECT_VERSION}\\) "
   OR NOT metainfo MATCHES "<releases>[ \n]*<release version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "packaging/changelog and packaging/com.example.vantor.metainfo.xml must "
    "begin with version ${PROJECT_VERSION}, the project's")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${packaging}/changelog ${packaging}/com.example.vantor.metainfo.xml)
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9nc ${packaging}/changelog > ${changelog}
  DEPENDS ${packaging}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(vantor-changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${doc_dir})

if(VANTOR_BUILD_GUI)
  install(FILES ${packaging}/vantor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${packaging}/com.example.vantor.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${packaging}/icons/vantor-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME vantor.png)
  endforeach()
endif()

install(FILES ${packaging}/vantor-report.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vantor-report)

# Debian wants the licences of a package in its copyright file, and nowhere else: the project's
# own, then those of the libraries built into the programs.
set(copyright ${CMAKE_CURRENT_BINARY_DIR}/packaging/copyright)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE project_licence)
file(READ ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES notices)
file(WRITE ${copyright} "Vantor ${PROJECT_VERSION}\n\n${project_licence}\n\n${notices}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES)
install(FILES ${copyright} ${PROJECT_SOURCE_DIR}/README.md
  ${PROJECT_SOURCE_DIR}/docs/report.md ${PROJECT_SOURCE_DIR}/docs/report-keys.md
  ${PROJECT_SOURCE_DIR}/docs/report.schema.json ${PROJECT_SOURCE_DIR}/docs/logs.md
  ${PROJECT_SOURCE_DIR}/docs/window.md
  DESTINATION ${doc_dir})

# The man pages are the programs' own --help and --version, turned into troff by help2man with
# the sections --help does not tell (packaging/man), so that the options are written once. Without help2man
# they are left out, unless VANTOR_REQUIRE_MAN_PAGES asks for them (the package does).
option(VANTOR_REQUIRE_MAN_PAGES "Fail when help2man is missing rather than install no man pages" OFF)
find_program(VANTOR_HELP2MAN help2man)
if(NOT VANTOR_HELP2MAN)
  if(VANTOR_REQUIRE_MAN_PAGES)
    message(FATAL_ERROR "help2man is needed for the man pages (Debian package help2man)")
  endif()
  message(STATUS "help2man not found: no man pages are installed")
  return()
endif()
set(man_programs vantor-report)
if(VANTOR_BUILD_GUI)
  list(APPEND man_programs vantor)
endif()
foreach(program IN LISTS man_programs)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/packaging/${program}.1)
  set(include ${packaging}/man/${program}.h2m)
  # The window's --help needs no display; QT_QPA_PLATFORM keeps it from looking for one anyway.
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
      ${VANTOR_HELP2MAN} --no-info --section 1 --version-string ${PROJECT_VERSION}
      --include ${include}
      --output ${page} $<TARGET_FILE:${program}>
    # The exit statuses of --help's last paragraph have a section of their own.
    COMMAND perl -0pi -e "s/\\.PP\\nExit status:.*?(?=\\.SH )//s" ${page}
    COMMAND gzip -9nf ${page}
    DEPENDS ${program} ${include}
    COMMENT "Writing the man page of ${program}"
    VERBATIM)
  add_custom_target(${program}-man ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

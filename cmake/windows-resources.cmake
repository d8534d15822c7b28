# Each Windows program carries the icon, its application manifest and its version information
# as resources, so that Windows and Explorer read them. The version is the project's VERSION,
# as everywhere else.
if(NOT WIN32)
  return()
endif()

function(vantor_windows_resources program description description_zh)
  set(VANTOR_PROGRAM ${program})
  set(VANTOR_DESCRIPTION ${description})
  set(VANTOR_DESCRIPTION_ZH ${description_zh})
  set(VANTOR_ICON ${PROJECT_SOURCE_DIR}/packaging/icons/vantor.ico)
  set(VANTOR_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/packaging/${program}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/vantor.manifest.in ${VANTOR_MANIFEST} @ONLY)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/packaging/${program}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/vantor.rc.in ${rc} @ONLY)
  target_sources(${program} PRIVATE ${rc})
  # The resource holds the manifest: MSVC's linker would add one of its own beside it.
  if(MSVC)
    target_link_options(${program} PRIVATE /MANIFEST:NO)
  endif()
endfunction()

vantor_windows_resources(vantor-report "Vantor report: when this computer was switched on and off"
  "Vantor 命令行报告：电脑的开机、关机时间")
if(VANTOR_BUILD_GUI)
  vantor_windows_resources(vantor "Vantor: when this computer was switched on and off"
    "Vantor：电脑的开机、关机时间和登录用户")
endif()

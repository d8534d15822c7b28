# Each Windows program carries the icon and its version information as resources, so that
# Explorer shows them. The version is the project's VERSION, as everywhere else.
if(NOT WIN32)
  return()
endif()

function(vantor_windows_resources program description)
  set(VANTOR_PROGRAM ${program})
  set(VANTOR_DESCRIPTION ${description})
  set(VANTOR_ICON ${PROJECT_SOURCE_DIR}/packaging/icons/vantor.ico)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/packaging/${program}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/vantor.rc.in ${rc} @ONLY)
  target_sources(${program} PRIVATE ${rc})
endfunction()

vantor_windows_resources(vantor-report "Vantor report: when this computer was switched on and off")
if(VANTOR_BUILD_GUI)
  vantor_windows_resources(vantor "Vantor: when this computer was switched on and off")
endif()

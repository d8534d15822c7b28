# What a program given to users is built with. On Linux the hardening Debian builds its own
# packages with (dpkg-buildflags), which lintian looks for; everywhere, output that depends on
# the sources alone, not on where they lie or when they were built, so that two builds of one
# commit give the same bytes.
if(MSVC)
  return()
endif()

# No source or build folder in the programs: __FILE__ of an assertion and the debug
# information name paths relative to them.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)

if(WIN32)
  # The PE header's time stamp is left zero rather than the time of linking.
  add_link_options(-Wl,--no-insert-timestamp)
  return()
endif()

# The sanitizers and libFuzzer check memory themselves, and fortified calls need optimisation.
if(CMAKE_SYSTEM_NAME STREQUAL Linux AND NOT VANTOR_SANITIZE AND NOT VANTOR_BUILD_FUZZ)
  add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection
                      -Wformat -Werror=format-security)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()

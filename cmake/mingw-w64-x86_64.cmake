# Cross-build for 64-bit Windows with Debian's MinGW-w64.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64-compilers.cmake)

# Self-contained executables: no libgcc, libstdc++ or winpthread DLL has to sit beside them,
# so Wine (or a bare Windows) runs them as they are.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# ctest runs the test programs (and lists their cases) through Wine, and fails loudly without it.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-emulator.sh)

# Header-only libraries have no MinGW package; their host copies serve (see the folder).
set(CLI11_DIR ${CMAKE_CURRENT_LIST_DIR}/mingw-host-headers)
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/mingw-host-headers)

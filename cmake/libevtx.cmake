# libevtx reads the saved .evtx logs. It is LGPL-3.0, so it is linked as a shared library that
# a user can replace: on Debian from libevtx-dev (whose header includes libbfio's, from
# libbfio-dev); on Windows as a DLL beside the programs, from a build of libevtx installed under
# VANTOR_LIBEVTX_PREFIX (scripts/build-libevtx-windows.sh makes one with MinGW-w64).
set(VANTOR_LIBEVTX_PREFIX "" CACHE PATH "Where a build of libevtx is installed (bin, include, lib)")

if(VANTOR_LIBEVTX_PREFIX)
  file(GLOB vantor_libevtx_dll ${VANTOR_LIBEVTX_PREFIX}/bin/libevtx*.dll)
  find_library(vantor_libevtx_implib NAMES evtx.dll evtx libevtx PATHS ${VANTOR_LIBEVTX_PREFIX}/lib
               NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT vantor_libevtx_implib OR NOT EXISTS ${VANTOR_LIBEVTX_PREFIX}/include/libevtx.h)
    message(FATAL_ERROR "no libevtx build under VANTOR_LIBEVTX_PREFIX=${VANTOR_LIBEVTX_PREFIX}")
  endif()
  add_library(vantor_libevtx SHARED IMPORTED)
  set_target_properties(vantor_libevtx PROPERTIES
    IMPORTED_IMPLIB ${vantor_libevtx_implib}
    INTERFACE_INCLUDE_DIRECTORIES ${VANTOR_LIBEVTX_PREFIX}/include)
  if(vantor_libevtx_dll)
    list(GET vantor_libevtx_dll 0 vantor_libevtx_dll)
    set_target_properties(vantor_libevtx PROPERTIES IMPORTED_LOCATION ${vantor_libevtx_dll})
  endif()
elseif(CMAKE_CROSSCOMPILING)
  message(FATAL_ERROR "a cross build needs libevtx built for its target: set VANTOR_LIBEVTX_PREFIX "
                      "to the folder scripts/build-libevtx-windows.sh prints")
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LIBEVTX REQUIRED IMPORTED_TARGET libevtx)
  pkg_check_modules(LIBBFIO REQUIRED IMPORTED_TARGET libbfio)
  add_library(vantor_libevtx INTERFACE IMPORTED)
  target_link_libraries(vantor_libevtx INTERFACE PkgConfig::LIBEVTX PkgConfig::LIBBFIO)
endif()

# Copies the DLL into the build folder of dir and of every folder below it, so that each
# program finds it beside itself, as it will once installed. For the end of the top-level file,
# once every folder is known.
function(vantor_place_libevtx_dll dir)
  if(NOT vantor_libevtx_dll)
    return()
  endif()
  get_property(binary DIRECTORY ${dir} PROPERTY BINARY_DIR)
  file(COPY ${vantor_libevtx_dll} DESTINATION ${binary})
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS folders)
    vantor_place_libevtx_dll(${folder})
  endforeach()
endfunction()

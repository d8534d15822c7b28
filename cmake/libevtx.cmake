# libevtx, Debian's reader of .evtx logs, is the tests' second reading of those logs (the
# programs read them themselves). libevtx-dev's header includes libbfio's, from libbfio-dev.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBEVTX REQUIRED IMPORTED_TARGET libevtx)
pkg_check_modules(LIBBFIO REQUIRED IMPORTED_TARGET libbfio)
add_library(vantor_libevtx INTERFACE IMPORTED)
target_link_libraries(vantor_libevtx INTERFACE PkgConfig::LIBEVTX PkgConfig::LIBBFIO)

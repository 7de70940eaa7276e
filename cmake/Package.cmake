# `cpack -G DEB` in the build directory: a Debian package of the five programs and their manual
# pages, as `cmake --install` puts them.

# Installing (and so packaging) takes the programs as built, and does not first build everything
# else: after the quick start that would be every test, one file at a time.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_PACKAGE_NAME numerics)
set(CPACK_PACKAGE_VENDOR "numerics")
set(CPACK_PACKAGE_CONTACT "numerics maintainers <numerics@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "classic numerical methods at the console")
set(CPACK_PACKAGE_DESCRIPTION "Five interactive console programs: integral (Simpson integration \
with step doubling), linsolve and linsolve2 (linear systems by simple iteration), odetable \
(Euler's method) and chordroot (a root by the method of chords), computing in an exact 40-bit \
floating-point type.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY numerics)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
# The run-time dependencies (the C and C++ libraries) are read from the programs by
# dpkg-shlibdeps where it is installed (dpkg-dev), and stated here where it is not.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
mark_as_advanced(DPKG_SHLIBDEPS)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()
include(CPack)

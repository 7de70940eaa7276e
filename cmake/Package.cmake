# `cpack -G DEB` in the build directory: a Debian package of the five programs and their manual
# pages, as `cmake --install` puts them. In the Windows build `cpack -G ZIP`: one folder with the
# five programs, the README and the licence as text files with Windows line ends.

# Installing (and so packaging) takes the programs as built, and does not first build everything
# else: after the quick start that would be every test, one file at a time.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(NUMERICS_MAINTAINER "numerics maintainers <numerics@example.org>")
set(CPACK_PACKAGE_NAME numerics)
set(CPACK_PACKAGE_VENDOR "numerics")
set(CPACK_PACKAGE_CONTACT "${NUMERICS_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "classic numerical methods at the console")
# Lines of at most 80 characters, as the package's control file wants them.
set(CPACK_PACKAGE_DESCRIPTION "Five interactive console programs: integral (Simpson integration
with step doubling), linsolve and linsolve2 (linear systems by simple
iteration), odetable (Euler's method) and chordroot (a root by the method of
chords), each operation of their arithmetic exactly rounded to 40 bits.")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-windows-x86_64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_STRIP_FILES ON)
  foreach(document README.md LICENSE)
    get_filename_component(name ${document} NAME_WE)
    configure_file(${PROJECT_SOURCE_DIR}/${document} ${CMAKE_BINARY_DIR}/package/${name}.txt COPYONLY)
    file(READ ${CMAKE_BINARY_DIR}/package/${name}.txt text)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/package/${name}.txt CONTENT "${text}" NEWLINE_STYLE CRLF)
    install(FILES ${CMAKE_BINARY_DIR}/package/${name}.txt DESTINATION .)
  endforeach()
  include(CPack)
  return()
endif()

# The licence and the changelog, where Debian looks for them (the changelog compressed, as the
# manual pages are: man/CMakeLists.txt).
set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright DESTINATION ${doc_dir})
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
if(GZIP)
  execute_process(COMMAND ${GZIP} -9n -c ${CMAKE_BINARY_DIR}/debian/changelog
                  OUTPUT_FILE ${CMAKE_BINARY_DIR}/debian/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${CMAKE_BINARY_DIR}/debian/changelog.gz DESTINATION ${doc_dir})
else()
  install(FILES ${CMAKE_BINARY_DIR}/debian/changelog DESTINATION ${doc_dir})
endif()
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

# The compiler and linker flags Debian builds its packages with, as dpkg-buildflags gives them with
# every hardening feature on: fortified libc calls, the strong stack protector, format checks, a
# read-only relocation table bound at start (relro, bindnow; the compiler makes position-independent
# executables by default), and the source folder mapped to "." in what the compiler writes, so that
# no build path reaches the binary. -g is left out: the package ships the game stripped and has no
# separate debug package.
find_program(ZW_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          "${ZW_DPKG_BUILDFLAGS}" --get ${kind}
                  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE flags
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "(^| )-g( |$)" " " flags "${flags}")
  set(distro_${kind} "${flags}")
endforeach()
string(APPEND CMAKE_C_FLAGS " ${distro_CPPFLAGS} ${distro_CFLAGS}")
string(APPEND CMAKE_CXX_FLAGS " ${distro_CPPFLAGS} ${distro_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${distro_LDFLAGS}")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${distro_LDFLAGS}")
message(STATUS "Package flags: ${CMAKE_CXX_FLAGS} | ${CMAKE_EXE_LINKER_FLAGS}")

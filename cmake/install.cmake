# Installing the game as a desktop program, and its Debian package (CPack):
#   bin/zwquiz (games/ in the package)   the executable
#   share/zwquiz/ (share/games/zwquiz/)  the assets, found from the executable's folder at run time
#   share/doc/zwquiz/                    the licences (copyright), changelog.gz, read-me, credits and
#                                        the question list guide
#   share/man/man6/zwquiz.6.gz           the manual page
#   share/applications/, share/metainfo/, share/icons/hicolor/   the menu entry, its metainfo, the icon
# `cmake --preset package && cmake --build --preset package` builds build/package/zwquiz_VERSION_ARCH.deb.

set(ZW_APP_ID "org.zwquiz.ZWQuiz")
# The game has no page of its own yet: these are placeholders until it has one.
set(ZW_WEB_ADDRESS "https://zwquiz.example" CACHE STRING
    "Where the game's page and screenshots are published (the metainfo's addresses)")
set(ZW_HOMEPAGE "${ZW_WEB_ADDRESS}" CACHE STRING "The package's home page")
set(ZW_MAINTAINER "The ZW Quiz developers <zwquiz@zwquiz.example>" CACHE STRING "The Debian package's maintainer")
set(ZW_INSTALL_ASSETDIR "${CMAKE_INSTALL_DATADIR}/zwquiz" CACHE STRING "Where the assets go, below the prefix")
set(desktop "${CMAKE_SOURCE_DIR}/desktop")
set(packaging "${CMAKE_SOURCE_DIR}/packaging")

# The executable finds the assets from its own folder: the asset folder as seen from the folder of
# programs ("../share/zwquiz", or "../share/games/zwquiz" from the package's games/).
file(RELATIVE_PATH installed_assets "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_PREFIX}/${ZW_INSTALL_ASSETDIR}")
target_compile_definitions(zw_engine PRIVATE ZW_INSTALLED_ASSETS="${installed_assets}")

install(TARGETS zwquiz RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# A stripped install (the package's, or `cmake --install --strip`) also drops the compiler's notes,
# which nothing reads at run time.
install(CODE "
  set(game \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zwquiz\")
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note \"\${game}\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
if(ZW_SHARED_GAME)
  # The modules' one shared library, private to the game, found through the executable's RUNPATH.
  install(TARGETS zw_shared LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}/zwquiz" NAMELINK_SKIP)
  file(RELATIVE_PATH libdir "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_LIBDIR}/zwquiz")
  set_target_properties(zwquiz PROPERTIES INSTALL_RPATH "$ORIGIN/${libdir}")
endif()
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION "${ZW_INSTALL_ASSETDIR}" PATTERN "*.md" EXCLUDE)

# The licences in the machine-readable copyright form: each licence's text from LICENSE and
# LICENSES/, indented as that form wants (a lone "." for an empty line).
function(zw_copyright_text file var)
  file(STRINGS "${file}" lines ENCODING UTF-8)
  set(text "")
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      string(APPEND text " .\n")
    else()
      string(APPEND text " ${line}\n")
    endif()
  endforeach()
  string(REGEX REPLACE "\n$" "" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()
# The MIT licence without its title and copyright line, which the copyright file gives by file.
file(READ "${CMAKE_SOURCE_DIR}/LICENSE" mit)
string(REGEX REPLACE "^.*Copyright \\(c\\)[^\n]*\n\n" "" mit "${mit}")
file(WRITE "${CMAKE_BINARY_DIR}/packaging/Expat.txt" "${mit}")
zw_copyright_text("${CMAKE_BINARY_DIR}/packaging/Expat.txt" ZW_LICENSE_EXPAT)
zw_copyright_text("${CMAKE_SOURCE_DIR}/LICENSES/CC-BY-4.0.txt" ZW_LICENSE_CC_BY)
zw_copyright_text("${CMAKE_SOURCE_DIR}/LICENSES/OFL-1.1.txt" ZW_LICENSE_OFL)
configure_file("${packaging}/copyright.in" "${CMAKE_BINARY_DIR}/packaging/copyright" @ONLY)

# The manual page and the changelog, compressed as Debian keeps them (gzip -9, without the file's
# name and time, so that two builds give the same bytes).
find_program(ZW_GZIP gzip REQUIRED)
set(compressed "")
foreach(pair "docs/zwquiz.6;man/zwquiz.6" "packaging/changelog;packaging/changelog")
  list(GET pair 0 source)
  list(GET pair 1 out)
  set(out "${CMAKE_BINARY_DIR}/${out}")
  add_custom_command(OUTPUT "${out}.gz"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/${source}" "${out}"
    COMMAND "${ZW_GZIP}" -9nf "${out}"
    DEPENDS "${CMAKE_SOURCE_DIR}/${source}" VERBATIM)
  list(APPEND compressed "${out}.gz")
endforeach()
add_custom_target(zw_compressed_docs ALL DEPENDS ${compressed} COMMENT "The manual page and changelog, compressed")
install(FILES "${CMAKE_BINARY_DIR}/man/zwquiz.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${CMAKE_BINARY_DIR}/packaging/copyright" "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
              "${CMAKE_SOURCE_DIR}/README.md" "${CMAKE_SOURCE_DIR}/CREDITS.md"
              "${CMAKE_SOURCE_DIR}/docs/question-lists.md"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The menu entry, its metainfo (with the version and the page's address written in) and the icon:
# the drawn SVG, and PNGs rendered from it at the sizes menus ask for.
configure_file("${desktop}/${ZW_APP_ID}.metainfo.xml.in" "${CMAKE_BINARY_DIR}/desktop/${ZW_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${desktop}/${ZW_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_BINARY_DIR}/desktop/${ZW_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${desktop}/icon.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${ZW_APP_ID}.svg")
find_program(ZW_RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_pngs "")
foreach(size 16 22 24 32 48 64 128 256 512)
  set(png "${CMAKE_BINARY_DIR}/desktop/icons/${size}x${size}/${ZW_APP_ID}.png")
  add_custom_command(OUTPUT "${png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/desktop/icons/${size}x${size}"
    COMMAND "${ZW_RSVG_CONVERT}" -w ${size} -h ${size} -o "${png}" "${desktop}/icon.svg"
    DEPENDS "${desktop}/icon.svg" VERBATIM)
  install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
  list(APPEND icon_pngs "${png}")
endforeach()
add_custom_target(zw_icons ALL DEPENDS ${icon_pngs} COMMENT "Icons from desktop/icon.svg")

# Libraries that are not linked but loaded by name when first needed: libcurl on the first web
# request (platform/web/curl_library.h), minizip and libxlsxwriter when convert opens or writes a
# workbook (authoring/workbook_library.h), SDL2_image when the first picture that is no PNG is
# read (platform/sdl/image_file.h). The package states them itself: for each, the package
# that holds that library here, at the version its own shared-library entry asks of programs
# built against it.
set(ZW_DLOPEN_DEPENDS "")
set(ZW_DLOPEN_MISSING "")
find_program(ZW_DPKG_QUERY dpkg-query)
foreach(entry "curl;4" "minizip;1" "xlsxwriter;4" "SDL2_image-2.0;0")
  list(GET entry 0 lib)
  list(GET entry 1 soversion)
  find_library(ZW_${lib}_RUNTIME NAMES lib${lib}.so.${soversion})
  set(depend "")
  if(ZW_DPKG_QUERY AND ZW_${lib}_RUNTIME)
    file(REAL_PATH "${ZW_${lib}_RUNTIME}" lib_file)
    execute_process(COMMAND "${ZW_DPKG_QUERY}" -S "${lib_file}" OUTPUT_VARIABLE owner
                    RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(rc EQUAL 0 AND owner MATCHES "^([^:]+):")
      set(lib_package "${CMAKE_MATCH_1}")
      execute_process(COMMAND "${ZW_DPKG_QUERY}" --control-show "${lib_package}" shlibs
                      OUTPUT_VARIABLE shlibs RESULT_VARIABLE rc ERROR_QUIET)
      if(rc EQUAL 0 AND shlibs MATCHES "lib${lib} ${soversion} ([^\n]+)")
        set(depend "${CMAKE_MATCH_1}")
      else()
        set(depend "${lib_package}")
      endif()
    endif()
  endif()
  if(depend)
    string(APPEND ZW_DLOPEN_DEPENDS "${depend}, ")
  else()
    list(APPEND ZW_DLOPEN_MISSING "lib${lib}.so.${soversion}")
  endif()
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zwquiz)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${ZW_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "quiz and card-matching game in Traditional Chinese")
set(CPACK_PACKAGE_DESCRIPTION "ZW 問答 (ZW Quiz): 43 quiz levels unlocked one after another, up to four players
on one device, a category wheel and a card-matching game in three difficulties.
All of the game's text is in Traditional Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZW_HOMEPAGE}")
# The linked libraries' packages, from dpkg-shlibdeps; then what is loaded by name and the fonts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${ZW_DLOPEN_DEPENDS}fonts-noto-cjk")
if(ZW_DLOPEN_MISSING)
  message(WARNING "${ZW_DLOPEN_MISSING}: not a Debian package's file here, the package will not depend on it")
endif()
# Two builds of one commit give the same bytes: every file's time in the package is
# SOURCE_DATE_EPOCH, which cmake/package_date.cmake sets when cpack runs unless it is set already.
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_SOURCE_DIR}/cmake/package_date.cmake")
set(CPACK_ZW_SOURCE_DIR "${CMAKE_SOURCE_DIR}")
include(CPack)

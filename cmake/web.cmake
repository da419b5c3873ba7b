# The web build (Debian's emscripten): the C libraries come from the cache that
# tools/web/build-libs.sh fills (built on the first configure, reused after), wrapped in the
# same target names that the native build gets from find_package and pkg-config, so that
# src/ links the same way on both.
set(ZW_WEB_LIBS "" CACHE PATH "The web libraries' folder (empty: tools/web/build-libs.sh builds or finds it)")
if(NOT ZW_WEB_LIBS)
  message(STATUS "Web libraries: tools/web/build-libs.sh (a first run builds them, a few minutes)")
  execute_process(COMMAND bash "${CMAKE_SOURCE_DIR}/tools/web/build-libs.sh"
                  OUTPUT_VARIABLE prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT EXISTS "${prefix}/versions.txt")
    message(FATAL_ERROR "The web libraries could not be built (tools/web/build-libs.sh)")
  endif()
  set(ZW_WEB_LIBS_FOUND "${prefix}")
else()
  set(ZW_WEB_LIBS_FOUND "${ZW_WEB_LIBS}")
endif()
message(STATUS "Web libraries: ${ZW_WEB_LIBS_FOUND}")
set(lib "${ZW_WEB_LIBS_FOUND}/lib")
set(inc "${ZW_WEB_LIBS_FOUND}/include")

function(zw_web_library target)
  cmake_parse_arguments(W "" "" "LIBS;INCLUDES;FLAGS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files "")
  foreach(l ${W_LIBS})
    list(APPEND files "${lib}/lib${l}.a")
  endforeach()
  target_link_libraries(${target} INTERFACE ${files} ${W_FLAGS})
  if(W_INCLUDES)
    target_include_directories(${target} SYSTEM INTERFACE ${W_INCLUDES})
  endif()
endfunction()

zw_web_library(LibXml2::LibXml2 LIBS xml2 INCLUDES "${inc}/libxml2")
# Text and pictures are the browser's (Canvas 2D, createImageBitmap): no SDL_ttf, HarfBuzz or
# FreeType in the module, and of SDL_image only what saves a screenshot as PNG.
zw_web_library(PkgConfig::SDL2 LIBS SDL2_image SDL2 INCLUDES "${inc}/SDL2")
# Sound is the page's Web Audio (platform/browser/web_audio.cpp): no OpenAL or libsndfile.

# JSON for Modern C++ is header-only: its host headers, without the rest of the host's include
# folder (whose C library headers must not reach the web compiler).
find_path(ZW_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/host-headers")
file(CREATE_LINK "${ZW_NLOHMANN_DIR}/nlohmann" "${CMAKE_BINARY_DIR}/host-headers/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${CMAKE_BINARY_DIR}/host-headers")

# C++ exceptions are caught (a component's error is logged and the game goes on): wasm's own
# exception handling, which every current browser runs.
add_compile_options(-fwasm-exceptions)
# clang 14 with libc++ 13 has coroutines only as std::experimental (platform/core/coroutine.h),
# and says so at every coroutine.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fwasm-exceptions)

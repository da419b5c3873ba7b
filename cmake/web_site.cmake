# The web page, assembled in ZW_SITE_DIR (build/web/site): the module (zwquiz.js and .wasm),
# the asset package (assets.data and its loader assets.js, with the font subset in
# /assets/fonts and the sounds in smaller encodings), the page, the app manifest, the icons and
# the service worker.
set(ZW_SITE_DIR "${CMAKE_SOURCE_DIR}/build/web/site" CACHE PATH "Where the web page is assembled")
set(browser "${CMAKE_SOURCE_DIR}/src/platform/browser")

set_target_properties(zwquiz PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${ZW_SITE_DIR}")
target_link_options(zwquiz PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_zw_command,_zw_tap_point,_zw_back_key,_zw_page_hidden,_zw_frames_run,_zw_frame_ms,_zw_opened_file_buffer,_zw_opened_file_done,_zw_a11y_focus,_zw_a11y_activate,_zw_a11y_set_value,_zw_a11y_speech_available,_zw_a11y_gesture
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  "SHELL:--pre-js ${browser}/store.pre.js")
set_property(TARGET zwquiz APPEND PROPERTY LINK_DEPENDS "${browser}/store.pre.js")

# The fonts: Noto Sans CJK TC cut down to what the game shows (tools/web/subset-fonts.py).
set(fonts "${CMAKE_BINARY_DIR}/fonts")
file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS
     "${CMAKE_SOURCE_DIR}/assets/*.json" "${CMAKE_SOURCE_DIR}/assets/*.xml"
     "${CMAKE_SOURCE_DIR}/src/*.cpp" "${CMAKE_SOURCE_DIR}/src/*.h")
add_custom_command(
  OUTPUT "${fonts}/NotoSansCJKtc-Regular.otf" "${fonts}/NotoSansCJKtc-Bold.otf"
  COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/tools/web/subset-fonts.py" "${CMAKE_SOURCE_DIR}" "${fonts}"
  DEPENDS "${CMAKE_SOURCE_DIR}/tools/web/subset-fonts.py" ${text_sources}
  COMMENT "Font subset for the web" VERBATIM)

# The sounds, each in the smallest form that cannot be heard and that the WAV reader still
# reads (tools/web/pack-sounds.py), in place of the asset folder's 16-bit PCM files.
set(sounds "${CMAKE_BINARY_DIR}/sounds")
file(GLOB_RECURSE sound_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*.wav")
file(GLOB_RECURSE scene_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/scenes/*.json"
     "${CMAKE_SOURCE_DIR}/assets/prefabs/*.json")
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/sounds.txt"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${sounds}"
  COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/tools/web/pack-sounds.py" "${CMAKE_SOURCE_DIR}/assets" "${sounds}"
          "${CMAKE_BINARY_DIR}/sounds.txt"
  DEPENDS "${CMAKE_SOURCE_DIR}/tools/web/pack-sounds.py" ${sound_files} ${scene_files}
  COMMENT "Sounds for the web" VERBATIM)

# The assets, as one package that the page loads before the module starts.
file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
list(FILTER asset_files EXCLUDE REGEX "\\.(md|wav)$")
add_custom_command(
  OUTPUT "${ZW_SITE_DIR}/assets.data" "${ZW_SITE_DIR}/assets.js"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${ZW_SITE_DIR}"
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
          /usr/bin/python3 /usr/share/emscripten/tools/file_packager.py "${ZW_SITE_DIR}/assets.data"
          --preload "${CMAKE_SOURCE_DIR}/assets@/assets" "${fonts}@/assets/fonts" "${sounds}@/assets"
          --exclude "*.md" "${CMAKE_SOURCE_DIR}/assets/*.wav"
          "--js-output=${ZW_SITE_DIR}/assets.js" --no-node
  DEPENDS ${asset_files} "${fonts}/NotoSansCJKtc-Regular.otf" "${fonts}/NotoSansCJKtc-Bold.otf"
          "${CMAKE_BINARY_DIR}/sounds.txt"
  COMMENT "Asset package for the web" VERBATIM)

# The page, manifest, icons and service worker, which lists every file with a hash of them all.
file(GLOB page_files CONFIGURE_DEPENDS "${browser}/page/*")
add_custom_target(web_site ALL
  COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/tools/web/make-site.py" "${CMAKE_SOURCE_DIR}" "${ZW_SITE_DIR}"
          "${fonts}/NotoSansCJKtc-Bold.otf"
  DEPENDS zwquiz "${ZW_SITE_DIR}/assets.data" "${ZW_SITE_DIR}/assets.js" ${page_files}
          "${CMAKE_SOURCE_DIR}/tools/web/make-site.py"
  COMMENT "Web page in ${ZW_SITE_DIR}" VERBATIM)

# The web page, assembled in ZW_SITE_DIR (build/web/site): the module (zwquiz.js and .wasm),
# the asset packs (packs/, the sounds as MP3), the fallback font's slices, the page, the app
# manifest, the icons and the service worker, and compressed copies of them all.
set(ZW_SITE_DIR "${CMAKE_SOURCE_DIR}/build/web/site" CACHE PATH "Where the web page is assembled")
set(browser "${CMAKE_SOURCE_DIR}/src/platform/browser")

set_target_properties(zwquiz PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${ZW_SITE_DIR}")
target_link_options(zwquiz PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
  -sEXPORTED_FUNCTIONS=_main,_zw_command,_zw_tap_point,_zw_back_key,_zw_page_hidden,_zw_frames_run,_zw_frame_ms,_zw_labels_without_room,_zw_opened_file_buffer,_zw_opened_file_done,_zw_a11y_focus,_zw_a11y_activate,_zw_a11y_set_value,_zw_a11y_speech_available,_zw_a11y_gesture
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  -sGL_PREINITIALIZED_CONTEXT=1  # page.js makes the canvas's context while the module downloads
  "SHELL:--pre-js ${browser}/store.pre.js")
set_property(TARGET zwquiz APPEND PROPERTY LINK_DEPENDS "${browser}/store.pre.js")

# The fallback font for a device without a CJK face, in slices by characters that the page
# fetches as its texts need them (tools/web/subset-fonts.py), and the icons' bold face.
set(fonts "${CMAKE_BINARY_DIR}/fonts")
file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS
     "${CMAKE_SOURCE_DIR}/assets/*.json" "${CMAKE_SOURCE_DIR}/assets/*.xml"
     "${CMAKE_SOURCE_DIR}/src/*.cpp" "${CMAKE_SOURCE_DIR}/src/*.h")
add_custom_command(
  OUTPUT "${fonts}/NotoSansCJKtc-Bold.otf" "${fonts}/slices/slices.json"
  COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/tools/web/subset-fonts.py" "${CMAKE_SOURCE_DIR}" "${fonts}"
  DEPENDS "${CMAKE_SOURCE_DIR}/tools/web/subset-fonts.py" ${text_sources}
  COMMENT "Fallback font slices for the web" VERBATIM)

# The sounds as MP3, which the browser decodes (tools/web/pack-sounds.py), in place of the asset
# folder's 16-bit PCM files.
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

# The assets in packs by need: the start menu's first, the rest while the game runs
# (tools/web/make-packs.py; the page's stream.js fetches them).
set(packs "${CMAKE_BINARY_DIR}/packs")
file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
list(FILTER asset_files EXCLUDE REGEX "\\.(md|wav)$")
add_custom_command(
  OUTPUT "${packs}/packs.json"
  COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/tools/web/make-packs.py" "${CMAKE_SOURCE_DIR}/assets" "${sounds}" "${packs}"
  DEPENDS ${asset_files} "${CMAKE_BINARY_DIR}/sounds.txt" "${CMAKE_SOURCE_DIR}/tools/web/make-packs.py"
  COMMENT "Asset packs for the web" VERBATIM)

# The page, manifest, icons and service worker, which lists every file with a hash of them all.
file(GLOB page_files CONFIGURE_DEPENDS "${browser}/page/*")
add_custom_target(web_site ALL
  COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/tools/web/make-site.py" "${CMAKE_SOURCE_DIR}" "${ZW_SITE_DIR}"
          "${fonts}/NotoSansCJKtc-Bold.otf" "${fonts}/slices" "${packs}"
  DEPENDS zwquiz "${packs}/packs.json" ${page_files} "${fonts}/slices/slices.json"
          "${CMAKE_SOURCE_DIR}/tools/web/make-site.py"
  COMMENT "Web page in ${ZW_SITE_DIR}" VERBATIM)

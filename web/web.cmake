# The browser build (configured by scripts/web through emcmake): the same engine and game
# sources, the browser's frame loop in src/app/main_web.cpp, and the libraries scripts/web
# built from Debian's source packages (STRADDLE_WEB_PREFIXES, a list of install prefixes).

set(STRADDLE_WEB_PREFIXES "" CACHE STRING "install prefixes of the wasm libraries")
# The browser's own exception handling: emscripten's JavaScript emulation (-fexceptions) sends
# every call that may unwind through a JavaScript wrapper and cost the frame loop about a fifth.
# (Plain variables, not cached: a build folder made before a change here takes the change.)
set(web_eh -fwasm-exceptions)
set(web_opt -O3)
set(STRADDLE_WEB_OUT "${CMAKE_BINARY_DIR}/site" CACHE PATH "where the static site is written")

set(CMAKE_CXX_FLAGS_RELEASE "-DNDEBUG")
set(web_includes ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/web/compat)
set(web_libs "")
foreach(prefix ${STRADDLE_WEB_PREFIXES})
  list(APPEND web_includes ${prefix}/include)
  foreach(sub SDL2 bullet freetype2 stb)
    if(IS_DIRECTORY ${prefix}/include/${sub})
      list(APPEND web_includes ${prefix}/include/${sub})
    endif()
  endforeach()
endforeach()
# Link order: users before what they use.
foreach(lib SDL2_ttf freetype SDL2_mixer SDL2main SDL2 BulletDynamics BulletCollision LinearMath sqlite3)
  foreach(prefix ${STRADDLE_WEB_PREFIXES})
    if(EXISTS ${prefix}/lib/lib${lib}.a)
      list(APPEND web_libs ${prefix}/lib/lib${lib}.a)
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE WEB_ENGINE_SOURCES CONFIGURE_DEPENDS src/engine/*.cpp src/services/*.cpp)
# The fuzz entry points are for the native fuzzers only; background jobs have a thread-free twin;
# the libraries opened on first use on the desktop are linked in here.
list(FILTER WEB_ENGINE_SOURCES EXCLUDE REGEX "(background_job|shared_library|curl_library)\\.cpp$")
file(GLOB_RECURSE WEB_GAME_SOURCES CONFIGURE_DEPENDS
  src/state/*.cpp src/gameplay/*.cpp src/car/*.cpp src/objectives/*.cpp src/menus/*.cpp src/ads/*.cpp)

# The data package is packed from a staged copy of assets/ (web/pack_assets.js: the JSON
# without its indentation, the scene tools left out). The link waits on the copy, so a changed
# asset is packed again; a preloaded folder alone is no dependency of the link.
find_program(NODE_EXECUTABLE node REQUIRED)
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(web_assets ${CMAKE_BINARY_DIR}/assets)
set(web_assets_stamp ${CMAKE_BINARY_DIR}/assets.stamp)
add_custom_command(OUTPUT ${web_assets_stamp}
  COMMAND ${NODE_EXECUTABLE} ${CMAKE_SOURCE_DIR}/web/pack_assets.js ${CMAKE_SOURCE_DIR}/assets ${web_assets} ${web_assets_stamp}
  DEPENDS ${WEB_ASSET_FILES} ${CMAKE_SOURCE_DIR}/web/pack_assets.js
  COMMENT "staging the assets for the data package")
add_custom_target(straddle_web_assets DEPENDS ${web_assets_stamp})

# Exceptions stay on: a failing call-in is reported and the game goes on, as on the desktop.
set(web_compile ${web_opt} ${web_eh} -Wall -Wextra -Wno-unused-parameter)
set(web_link ${web_opt} ${web_eh}
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0 -sENVIRONMENT=web
  "-sEXPORTED_FUNCTIONS=['_main','_straddle_page_hidden','_straddle_object']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain','ccall']"
  # SDL2's audio and timers call these library helpers from its JavaScript.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json"
  # Numbers are read through engine/short_decimal_web.cpp first (the C library's reader does
  # long-double arithmetic in software).
  -Wl,--wrap=strtod
  "SHELL:--preload-file ${web_assets}@/assets"
  # The notices of the work the wasm carries travel with it, as their terms ask.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/docs/third-party.md@/assets/third-party.md"
)

add_executable(straddle_web ${WEB_ENGINE_SOURCES} ${WEB_GAME_SOURCES} src/app/main_web.cpp src/app/arguments.cpp src/app/session.cpp)
set_target_properties(straddle_web PROPERTIES OUTPUT_NAME straddle SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${STRADDLE_WEB_OUT})
target_include_directories(straddle_web PRIVATE ${web_includes})
target_compile_definitions(straddle_web PRIVATE STRADDLE_SOURCE_ASSETS="/assets" STRADDLE_VERSION="${PROJECT_VERSION}")
target_compile_options(straddle_web PRIVATE ${web_compile})
target_link_options(straddle_web PRIVATE ${web_link})
target_link_libraries(straddle_web PRIVATE ${web_libs})
add_dependencies(straddle_web straddle_web_assets)
set_property(TARGET straddle_web APPEND PROPERTY LINK_DEPENDS ${web_assets_stamp} ${CMAKE_SOURCE_DIR}/docs/third-party.md)

# The page beside the game's files, and compressed copies of every large file (web/site.cmake).
# Where the released page takes its remote settings from is set here, at build time, never by
# its address: an https address (its origin joins the page's content policy) or a path of the
# site; empty, the game runs on its defaults.
set(STRADDLE_WEB_REMOTE_SETTINGS "" CACHE STRING "where the released page fetches its remote settings")
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
set(web_site_stamp ${CMAKE_BINARY_DIR}/site.stamp)
add_custom_command(OUTPUT ${web_site_stamp}
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${CMAKE_SOURCE_DIR}/web/page -DOUT=${STRADDLE_WEB_OUT}
    -DREMOTE_SETTINGS=${STRADDLE_WEB_REMOTE_SETTINGS} -DSTAMP=${web_site_stamp}
    -DNODE=${NODE_EXECUTABLE} -DSTAMP_WORKER=${CMAKE_SOURCE_DIR}/web/stamp_worker.js -P ${CMAKE_SOURCE_DIR}/web/site.cmake
  DEPENDS straddle_web ${WEB_PAGE_FILES} ${CMAKE_SOURCE_DIR}/web/site.cmake ${CMAKE_SOURCE_DIR}/web/stamp_worker.js
  COMMENT "finishing the site: the page, compressed copies")
add_custom_target(straddle_web_site ALL DEPENDS ${web_site_stamp})

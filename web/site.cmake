# Finishes the static site after the game is linked (cmake -P, from web/web.cmake):
# - the page's files beside the game's, index.html with the site's settings filled in: where
#   the remote settings come from (REMOTE_SETTINGS), that source's origin in the content policy,
#   and the wasm's size for the loading bar;
# - a gzip and a brotli copy beside each file worth compressing, for servers that send them.
# - the service worker stamped with the site's version (web/stamp_worker.js);
# Inputs: PAGE_DIR, OUT, REMOTE_SETTINGS (may be empty), STAMP, NODE, STAMP_WORKER.
cmake_minimum_required(VERSION 3.16)

# The address goes into an HTML attribute and a content policy: nothing that could end either.
if(REMOTE_SETTINGS MATCHES "[\"'<>;, \t\r\n\\]")
  message(FATAL_ERROR "STRADDLE_WEB_REMOTE_SETTINGS \"${REMOTE_SETTINGS}\": quotes, <, >, ;, commas, spaces and backslashes cannot be in it")
endif()
set(remote_origin "")
if(REMOTE_SETTINGS MATCHES "^([A-Za-z][A-Za-z0-9+.-]*:|//)")
  if(NOT REMOTE_SETTINGS MATCHES "^(https?://[^/?#@]+)")
    message(FATAL_ERROR "STRADDLE_WEB_REMOTE_SETTINGS \"${REMOTE_SETTINGS}\": an http(s) address with a host, or a path of the site")
  endif()
  set(remote_origin "${CMAKE_MATCH_1}")
endif()
string(REPLACE "&" "&amp;" remote_attribute "${REMOTE_SETTINGS}")

file(GLOB page_files "${PAGE_DIR}/*")
foreach(f ${page_files})
  get_filename_component(name "${f}" NAME)
  if(NOT name STREQUAL "index.html")
    file(COPY "${f}" DESTINATION "${OUT}")
  endif()
endforeach()
file(SIZE "${OUT}/straddle.wasm" wasm_bytes)
file(READ "${PAGE_DIR}/index.html" html)
string(REPLACE "@REMOTE_SETTINGS@" "${remote_attribute}" html "${html}")
string(REPLACE "@REMOTE_ORIGIN@" "${remote_origin}" html "${html}")
string(REPLACE "@WASM_BYTES@" "${wasm_bytes}" html "${html}")
file(WRITE "${OUT}/index.html" "${html}")

# The service worker carries the version of the site (a hash of every file, the filled-in page
# included), so it is stamped once every other file is final, and before its compressed copy.
execute_process(COMMAND "${NODE}" "${STAMP_WORKER}" "${PAGE_DIR}/sw.js" "${OUT}" RESULT_VARIABLE stamp_failed)
if(stamp_failed)
  message(FATAL_ERROR "stamping the service worker failed")
endif()

# Compressed copies of what is large enough to gain (a file under a kilobyte fits in one packet
# anyway); an old copy of a file no longer there goes too. index.html has none: it is small, and
# a deployer who edits it (docs/web.md) would leave a stale copy behind.
find_program(GZIP gzip REQUIRED)
find_program(BROTLI brotli REQUIRED)
file(GLOB old_copies "${OUT}/*.gz" "${OUT}/*.br")
if(old_copies)
  file(REMOVE ${old_copies})
endif()
file(GLOB site_files "${OUT}/*.js" "${OUT}/*.css" "${OUT}/*.wasm" "${OUT}/*.data"
  "${OUT}/*.json" "${OUT}/*.webmanifest" "${OUT}/*.svg")
foreach(f ${site_files})
  file(SIZE "${f}" bytes)
  if(bytes GREATER_EQUAL 1024)
    execute_process(COMMAND "${GZIP}" -9 -n -c "${f}" OUTPUT_FILE "${f}.gz" RESULT_VARIABLE gz_failed)
    execute_process(COMMAND "${BROTLI}" -f -q 11 -o "${f}.br" "${f}" RESULT_VARIABLE br_failed)
    if(gz_failed OR br_failed)
      message(FATAL_ERROR "compressing ${f} failed")
    endif()
  endif()
endforeach()
file(TOUCH "${STAMP}")

# Writes the page's service worker into PAGE_DIR from TEMPLATE: the list of the page's files and a
# cache name from a hash of their names and content, so that every different build has its own.
#   cmake -DPAGE_DIR=... -DTEMPLATE=... -P write_service_worker.cmake
set(WORKER service-worker.js)
file(GLOB files RELATIVE ${PAGE_DIR} ${PAGE_DIR}/*)
list(REMOVE_ITEM files ${WORKER})
list(SORT files)
set(contents "")
set(quoted "")
foreach(file ${files})
  file(SHA256 ${PAGE_DIR}/${file} hash)
  string(APPEND contents "${file} ${hash}\n")
  list(APPEND quoted "\"${file}\"")
endforeach()
string(SHA256 BUILD_HASH "${contents}")
string(SUBSTRING ${BUILD_HASH} 0 16 BUILD_HASH)
list(JOIN quoted ", " BUILD_FILES)
configure_file(${TEMPLATE} ${PAGE_DIR}/${WORKER} @ONLY)

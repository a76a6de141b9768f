# Writes the page's service worker (sw.js) from service-worker.js.in: the list of every file of the
# page with its content hash, and the version, a hash of that list. Run by the web build after
# the page's files are in place, and by the browser tests on a changed copy of the page:
#   cmake -DPAGE=build/web/page -DTEMPLATE=web/service-worker.js.in -P web/service_worker.cmake
if(NOT PAGE OR NOT TEMPLATE)
  message(FATAL_ERROR "service_worker.cmake needs -DPAGE=<page folder> and -DTEMPLATE=<template>")
endif()
file(GLOB_RECURSE files RELATIVE ${PAGE} ${PAGE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(entries)
set(listing)
foreach(f ${files})
  file(SHA256 ${PAGE}/${f} hash)
  string(SUBSTRING ${hash} 0 16 hash)
  list(APPEND entries "  [\"${f}\", \"${hash}\"]")
  string(APPEND listing "${f} ${hash}\n")
endforeach()
list(JOIN entries ",\n" FILES)
set(FILES "[\n${FILES}\n]")
string(SHA256 VERSION "${listing}")
string(SUBSTRING ${VERSION} 0 16 VERSION)
configure_file(${TEMPLATE} ${PAGE}/sw.js @ONLY)

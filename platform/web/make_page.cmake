# Puts the page's folder together (see CMakeLists.txt): cmake -P with
# PAGE_DIR, WEB_DIR, INTRO_JS, SINGLE_JS, DOS_DIR, FM_CORE_DIR, RELINK_FILES
# and LINK_OPTIONS.
string(REPLACE | ";" RELINK_FILES "${RELINK_FILES}")
string(REPLACE | ";" LINK_OPTIONS "${LINK_OPTIONS}")
file(REMOVE_RECURSE ${PAGE_DIR})
cmake_path(REPLACE_EXTENSION INTRO_JS .wasm OUTPUT_VARIABLE intro_wasm)
file(COPY ${WEB_DIR}/page.js ${INTRO_JS} ${intro_wasm} ${DOS_DIR}/INTRO.EXE ${DOS_DIR}/BASEPTCH.EXE
     DESTINATION ${PAGE_DIR})
file(COPY_FILE ${WEB_DIR}/page.html ${PAGE_DIR}/index.html)

# The one-file copy: both scripts inline.
file(READ ${WEB_DIR}/page.html html)
file(READ ${SINGLE_JS} intro_js)
file(READ ${WEB_DIR}/page.js page_js)
foreach(script intro page)
  string(FIND "${${script}_js}" "</script" closing)
  if(NOT closing EQUAL -1)
    message(FATAL_ERROR "${script}.js holds </script and cannot be put inline")
  endif()
  string(REPLACE "<script src=\"${script}.js\"></script>" "<script>\n${${script}_js}</script>" html "${html}")
endforeach()
file(WRITE ${PAGE_DIR}/intro-onefile.html "${html}")

# The FM core's side: LGPL-2.1-or-later, linked statically into intro.wasm.
set(core ${PAGE_DIR}/fm-core)
file(COPY ${FM_CORE_DIR}/adplug/ ${FM_CORE_DIR}/COPYING DESTINATION ${core})
file(COPY ${RELINK_FILES} DESTINATION ${core}/objects)
set(objects "")
foreach(file IN LISTS RELINK_FILES)
  cmake_path(GET file FILENAME name)
  string(APPEND objects " objects/${name}")
endforeach()
list(JOIN LINK_OPTIONS " " options)
string(REPLACE "--js-library=${WEB_DIR}/" "--js-library=objects/" options "${options}")
file(COPY ${WEB_DIR}/page_library.js DESTINATION ${core}/objects)
file(WRITE ${core}/relink.sh "#!/bin/sh
# Builds intro.js and intro.wasm again with a changed FM core: edit the core's
# files here, then run this with emscripten's emcc (Debian 12: emscripten).
set -e
cd \"$(dirname \"$0\")\"
emcc -O3 -DNDEBUG -c nukedopl.c -o nukedopl.o
em++ -O3 -DNDEBUG -c nemuopl.cpp -o nemuopl.o
em++ -O3${objects} nukedopl.o nemuopl.o ${options} -o intro.js
")
file(CHMOD ${core}/relink.sh PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(WRITE ${core}/index.html "<!DOCTYPE html><meta charset=\"utf-8\"><title>The page's FM core</title>
<p>The page's sound comes from the Nuked OPL3 core of Debian's adplug package, under the
<a href=\"COPYING\">GNU Lesser General Public License, version 2.1 or later</a>. It is linked statically into
intro.wasm; these are its files as they were compiled: <a href=\"nukedopl.c\">nukedopl.c</a>,
<a href=\"nukedopl.h\">nukedopl.h</a>, <a href=\"nemuopl.cpp\">nemuopl.cpp</a>, <a href=\"nemuopl.h\">nemuopl.h</a>,
<a href=\"opl.h\">opl.h</a>. To link the page again with a changed core, the object files of the rest are in
objects/ and <a href=\"relink.sh\">relink.sh</a> holds the link line.</p>
")

# The page: plumage.html (from web/shell.html) with plumage.js, plumage.wasm and plumage.data, the
# content packed beside them.
set_target_properties(plumage PROPERTIES SUFFIX ".html")
add_dependencies(plumage content art)
set(plumage_page_files ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/web/page.js ${CMAKE_SOURCE_DIR}/web/app.js)
set_target_properties(plumage PROPERTIES LINK_DEPENDS "${plumage_page_files}")
target_link_options(plumage PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sMAXIMUM_MEMORY=1GB
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sMINIFY_HTML=0
  "-sEXPORTED_FUNCTIONS=[_main,_plumage_page_hidden,_plumage_back]"
  # What SDL's browser backends call from JavaScript (emscripten's own SDL port adds the same).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl_js_functions.json
  "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency]"
  --shell-file ${CMAKE_SOURCE_DIR}/web/shell.html
  --pre-js ${CMAKE_SOURCE_DIR}/web/page.js
  # (SHELL: keeps CMake from merging the second --pre-js into the first)
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/app.js"
  --preload-file ${CMAKE_BINARY_DIR}/content@/content
  --exclude-file "*.part")
include(${CMAKE_SOURCE_DIR}/cmake/web_app.cmake)

# The installable app beside the page: icons, the web manifest and the service worker, whose cache is
# named after a hash of the files just built (web/app.py). Whatever goes into them relinks the page, so
# the worker never describes files of another build.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set_property(TARGET plumage APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/app.py
  ${CMAKE_SOURCE_DIR}/web/service_worker.js ${CMAKE_SOURCE_DIR}/packaging/plumage.svg)
add_custom_command(TARGET plumage POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E env RSVG_CONVERT=${RSVG_CONVERT}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/web/app.py $<TARGET_FILE_DIR:plumage>
  VERBATIM)

# The headless runner for Node, which the scenario scripts play under: build-web/src/plumage_node
# starts it as the native game is started.
add_executable(plumage_node ${CMAKE_SOURCE_DIR}/src/app/main.cc)
target_link_libraries(plumage_node PRIVATE plumage_app)
set_target_properties(plumage_node PROPERTIES SUFFIX ".js")
target_link_options(plumage_node PRIVATE ${plumage_node_link_options})
add_dependencies(plumage_node content art)
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/plumage_node
  CONTENT "#!/bin/sh\nexec ${PLUMAGE_NODE} --no-experimental-fetch \"$<TARGET_FILE:plumage_node>\" \"$@\"\n"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

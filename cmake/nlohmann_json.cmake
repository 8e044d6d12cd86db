# nlohmann-json, headers only: scenario_tool's language server speaks JSON
# with it and the tests read JSON with it; the builder never links it. No
# Debian package holds it for another target, so a cross build takes the
# build machine's headers.
if(CMAKE_CROSSCOMPILING)
  find_path(SCENARIO_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(SCENARIO_NLOHMANN_INCLUDE)
    # A copy of the headers alone: the build machine's include folder holds
    # its own C library's headers too.
    file(COPY ${SCENARIO_NLOHMANN_INCLUDE}/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/nlohmann_json/include)
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
    set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
      INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/nlohmann_json/include)
    set(nlohmann_json_FOUND TRUE)
  endif()
else()
  find_package(nlohmann_json 3)
endif()
if(NOT nlohmann_json_FOUND)
  message(FATAL_ERROR "scenario_tool needs nlohmann-json's headers (Debian: nlohmann-json3-dev)")
endif()

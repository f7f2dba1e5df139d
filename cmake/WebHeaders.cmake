# The header-only libraries from Debian's packages, for em++. Their headers sit in /usr/include,
# beside the C library's, which must not come before Emscripten's own: the UTF-8 library has a
# folder of its own, and the JSON library's folder is linked alone into the build tree.
set(PUSHTALLY_SYSTEM_INCLUDE "/usr/include" CACHE PATH
    "Where Debian's libutfcpp-dev and nlohmann-json3-dev put their headers")

add_library(utf8cpp INTERFACE)
target_include_directories(utf8cpp SYSTEM INTERFACE ${PUSHTALLY_SYSTEM_INCLUDE}/utf8cpp)

set(json_include ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${json_include})
file(CREATE_LINK ${PUSHTALLY_SYSTEM_INCLUDE}/nlohmann ${json_include}/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${json_include})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

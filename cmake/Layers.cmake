# Each layer may use only the layers below it, and an include names the layer it comes from
# ("core/pushtally.h"), so the first folder of an include's path tells which layer a file uses.
# pushtally_layer(<target> <folder> USES <folder>... [QT]) checks every file of the folder at
# every build that changes one, before the target is compiled, and refuses the build when a file
# includes a layer outside the list, or Qt without QT.
function(pushtally_layer target folder)
    cmake_parse_arguments(PARSE_ARGV 2 layer "QT" "" "USES")
    file(GLOB files CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.layer-checked)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DLAYER=${folder} "-DUSES=${folder};${layer_USES}"
            -DQT=${layer_QT} "-DFILES=${files}" -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_layer.cmake
        DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/check_layer.cmake
        COMMENT "Checking what the ${folder} layer includes"
        VERBATIM)
    add_custom_target(${target}_layer DEPENDS ${stamp})
    add_dependencies(${target} ${target}_layer)
endfunction()

# Warning sets as interface targets, linked PRIVATE. The logic gets the strictest set.
option(PUSHTALLY_WERROR "Treat compiler warnings as errors" OFF)

add_library(pushtally_warnings INTERFACE)
target_compile_options(pushtally_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align
    -Wnull-dereference -Wimplicit-fallthrough
    $<$<BOOL:${PUSHTALLY_WERROR}>:-Werror>)

add_library(pushtally_strict_warnings INTERFACE)
target_link_libraries(pushtally_strict_warnings INTERFACE pushtally_warnings)
target_compile_options(pushtally_strict_warnings INTERFACE
    -Wconversion -Wshadow -Wold-style-cast $<$<CXX_COMPILER_ID:GNU>:-Wuseless-cast>)

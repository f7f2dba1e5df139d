# The invariant checks, shared by the fuzz targets and the hostile-input tests; whichever of the
# two folders comes first defines the library.
include_guard(GLOBAL)

add_library(pushtally_analysis_invariants STATIC
    ${CMAKE_CURRENT_LIST_DIR}/analysis_case.cpp
    ${CMAKE_CURRENT_LIST_DIR}/analysis_invariants.cpp)
target_link_libraries(pushtally_analysis_invariants
    PUBLIC pushtally_headless
    PRIVATE pushtally_warnings)

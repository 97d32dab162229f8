# The CLAP deliverable: one shared library named exactly Corvalin.clap that exports only
# clap_entry, and the engine lock figures a bench host reads. Everything else comes from the
# Corvalin library.
add_library(Corvalin_CLAP MODULE ${CMAKE_CURRENT_LIST_DIR}/ClapEntry.cpp)
target_link_libraries(Corvalin_CLAP PRIVATE Corvalin)
set_target_properties(Corvalin_CLAP PROPERTIES
    PREFIX ""
    OUTPUT_NAME "Corvalin"
    SUFFIX ".clap"
    LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/Corvalin_artefacts/$<CONFIG>/CLAP"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/clap.exports)
target_link_options(Corvalin_CLAP PRIVATE
    -Wl,--no-undefined
    -Wl,-z,now
    -Wl,--version-script=${CMAKE_CURRENT_LIST_DIR}/clap.exports)

# corvalin_clap_host: the host side of the CLAP ABI (module loading, the host's extensions, one
# plug-in instance, streams and events), shared by the plug-in bench, the hosted real-time
# tests and the CLAP host tests. Plain C++ over our CLAP ABI headers: no JUCE and none of our
# library.
include_guard(GLOBAL)

file(GLOB corvalin_clap_host_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_library(corvalin_clap_host STATIC ${corvalin_clap_host_sources})
target_include_directories(corvalin_clap_host PUBLIC
    ${CMAKE_CURRENT_LIST_DIR}
    ${PROJECT_SOURCE_DIR}/src)
target_compile_features(corvalin_clap_host PUBLIC cxx_std_20)
target_link_libraries(corvalin_clap_host PUBLIC ${CMAKE_DL_LIBS})

# Shared by the plug-in bench and the hosted real-time tests (included by both; defined once):
#   corvalin_plugin_host   static library: our own JUCE build with VST3 hosting, plus the code
#                          that loads Corvalin.vst3 / Corvalin.clap and drives them as a host does
#   corvalin_clap_host     its CLAP part without JUCE, also used by the CLAP host tests
#   CorvalinBaseline_VST3  a do-nothing instrument built like Corvalin, the yardstick
#   CorvalinBaseline_CLAP  the same processor behind our CLAP wrapper, when the wrapper exists
include_guard(GLOBAL)

set(CORVALIN_PLUGIN_BENCH_DIR ${CMAKE_CURRENT_LIST_DIR})

# --- The host side ------------------------------------------------------------------------------
include(${CORVALIN_PLUGIN_BENCH_DIR}/host/clap/ClapHostLibrary.cmake)
file(GLOB corvalin_plugin_host_sources CONFIGURE_DEPENDS ${CORVALIN_PLUGIN_BENCH_DIR}/host/*.cpp)
add_library(corvalin_plugin_host STATIC ${corvalin_plugin_host_sources})
corvalin_configure_juce_target(corvalin_plugin_host)
target_compile_definitions(corvalin_plugin_host PUBLIC
    JUCE_PLUGINHOST_VST3=1
    JUCE_STANDALONE_APPLICATION=1
    JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=0
    CORVALIN_VST3_PATH="${PROJECT_BINARY_DIR}/Corvalin_artefacts/$<CONFIG>/VST3/Corvalin.vst3"
    CORVALIN_CLAP_PATH="${PROJECT_BINARY_DIR}/Corvalin_artefacts/$<CONFIG>/CLAP/Corvalin.clap"
    CORVALIN_BASELINE_VST3_PATH="${CMAKE_BINARY_DIR}/bench/plugin_bench/CorvalinBaseline_artefacts/$<CONFIG>/VST3/CorvalinBaseline.vst3"
    CORVALIN_BASELINE_CLAP_PATH="${CMAKE_BINARY_DIR}/bench/plugin_bench/CorvalinBaseline_artefacts/$<CONFIG>/CLAP/CorvalinBaseline.clap")
# Only the CLAP ABI headers of our tree; the host links none of our code.
target_include_directories(corvalin_plugin_host PUBLIC
    ${CORVALIN_PLUGIN_BENCH_DIR}/host
    ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(corvalin_plugin_host
    PRIVATE
        juce::juce_audio_processors
        juce::juce_audio_utils
    PUBLIC
        corvalin_clap_host
        juce::juce_recommended_config_flags
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS
        ${CMAKE_DL_LIBS})
# Consumers compile against the same JUCE configuration without building JUCE again.
target_include_directories(corvalin_plugin_host INTERFACE
    $<TARGET_PROPERTY:corvalin_plugin_host,INCLUDE_DIRECTORIES>)
target_compile_definitions(corvalin_plugin_host INTERFACE
    $<TARGET_PROPERTY:corvalin_plugin_host,COMPILE_DEFINITIONS>)
add_dependencies(corvalin_plugin_host Corvalin_VST3)
if(TARGET Corvalin_CLAP)
    add_dependencies(corvalin_plugin_host Corvalin_CLAP)
endif()

# --- The baseline plug-in -----------------------------------------------------------------------
set(corvalin_baseline_dir ${CMAKE_BINARY_DIR}/bench/plugin_bench/CorvalinBaseline_artefacts)
juce_add_plugin(CorvalinBaseline
    PRODUCT_NAME "CorvalinBaseline"
    COMPANY_NAME "Vexo Audio"
    VERSION 2.0.6
    PLUGIN_MANUFACTURER_CODE Vexo
    PLUGIN_CODE CrvB
    FORMATS VST3
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT TRUE
    IS_MIDI_EFFECT FALSE
    VST3_CATEGORIES Instrument Synth
    COPY_PLUGIN_AFTER_BUILD FALSE)
set_target_properties(CorvalinBaseline PROPERTIES
    ARCHIVE_OUTPUT_DIRECTORY ${corvalin_baseline_dir}/$<CONFIG>
    LIBRARY_OUTPUT_DIRECTORY ${corvalin_baseline_dir}/$<CONFIG>)
target_sources(CorvalinBaseline PRIVATE ${CORVALIN_PLUGIN_BENCH_DIR}/baseline/BaselineProcessor.cpp)
# The baseline answers the host like the tests' do-nothing processor (tests/support).
target_include_directories(CorvalinBaseline PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
corvalin_configure_juce_target(CorvalinBaseline)
target_link_libraries(CorvalinBaseline
    PRIVATE juce::juce_audio_processors
    PUBLIC juce::juce_recommended_config_flags juce::juce_recommended_lto_flags)
add_dependencies(corvalin_plugin_host CorvalinBaseline_VST3)

# The CLAP baseline reuses our CLAP wrapper and entry point with the baseline's
# createPluginFilter, which the linker then takes instead of Corvalin's.
set(corvalin_clap_entry ${PROJECT_SOURCE_DIR}/src/platform/clap/module/ClapEntry.cpp)
if(TARGET Corvalin_CLAP AND EXISTS ${corvalin_clap_entry})
    add_library(CorvalinBaseline_CLAP MODULE
        ${CORVALIN_PLUGIN_BENCH_DIR}/baseline/BaselineProcessor.cpp
        ${corvalin_clap_entry})
    target_include_directories(CorvalinBaseline_CLAP PRIVATE
        $<TARGET_PROPERTY:Corvalin,INCLUDE_DIRECTORIES>
        ${PROJECT_SOURCE_DIR}/tests/support)
    target_compile_definitions(CorvalinBaseline_CLAP PRIVATE $<TARGET_PROPERTY:Corvalin,COMPILE_DEFINITIONS>)
    target_link_libraries(CorvalinBaseline_CLAP PRIVATE Corvalin)
    set_target_properties(CorvalinBaseline_CLAP PROPERTIES
        PREFIX ""
        OUTPUT_NAME "CorvalinBaseline"
        SUFFIX ".clap"
        LIBRARY_OUTPUT_DIRECTORY ${corvalin_baseline_dir}/$<CONFIG>/CLAP
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    if(EXISTS ${PROJECT_SOURCE_DIR}/src/platform/clap/module/clap.exports)
        target_link_options(CorvalinBaseline_CLAP PRIVATE
            -Wl,--no-undefined
            -Wl,--version-script=${PROJECT_SOURCE_DIR}/src/platform/clap/module/clap.exports)
    endif()
    add_dependencies(corvalin_plugin_host CorvalinBaseline_CLAP)
endif()

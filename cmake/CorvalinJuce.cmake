# JUCE settings shared by every target that compiles JUCE modules (the plug-in library and the
# test hosts, which build their own JUCE with plug-in hosting switched on).
function(corvalin_configure_juce_target target)
    target_compile_definitions(${target} PUBLIC
        # Debian's JUCE is built without its bundled codecs and browser support.
        JUCE_USE_OGGVORBIS=0
        JUCE_USE_FLAC=0
        JUCE_USE_MP3AUDIOFORMAT=0
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_PLUGINHOST_LADSPA=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
        # Tests pump the message loop; the plug-in itself never runs a modal loop.
        JUCE_MODAL_LOOPS_PERMITTED=1)
endfunction()

# corvalin_precompile_juce(<target> [extra headers...]): precompiles the JUCE module headers (and
# the extra headers) for the target's own sources. The JUCE module sources compiled into a target
# set up their own configuration before including these headers, so they never take the PCH
# (corvalin_keep_juce_sources_plain).
set(CORVALIN_JUCE_PCH ${CMAKE_CURRENT_LIST_DIR}/JuceModulesPch.h)
function(corvalin_precompile_juce target)
    target_precompile_headers(${target} PRIVATE ${CORVALIN_JUCE_PCH} ${ARGN})
endfunction()

function(corvalin_keep_juce_sources_plain)
    file(GLOB juce_module_sources ${JUCE_MODULES_DIR}/*/*.cpp ${JUCE_MODULES_DIR}/*/*.mm)
    set_source_files_properties(${juce_module_sources}
        DIRECTORY ${ARGN}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

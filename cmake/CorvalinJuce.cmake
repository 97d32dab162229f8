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

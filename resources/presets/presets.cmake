# The nine factory presets, embedded in the plug-in under their own namespace (the editor's
# resources use BinaryData). The order here is the order of FactoryPresetData::namedResourceList.
set(corvalin_factory_presets
    ${CMAKE_CURRENT_LIST_DIR}/Heptatonic.xml
    ${CMAKE_CURRENT_LIST_DIR}/Hexatonic_1.xml
    ${CMAKE_CURRENT_LIST_DIR}/Hexatonic_2.xml
    ${CMAKE_CURRENT_LIST_DIR}/Overtone_Series_1.xml
    ${CMAKE_CURRENT_LIST_DIR}/Overtone_Series_2.xml
    ${CMAKE_CURRENT_LIST_DIR}/Pentatonic_1b.xml
    ${CMAKE_CURRENT_LIST_DIR}/Pentatonic_1c.xml
    ${CMAKE_CURRENT_LIST_DIR}/Pentatonic_2a.xml
    ${CMAKE_CURRENT_LIST_DIR}/Pentatonic_2b.xml)

juce_add_binary_data(CorvalinFactoryPresets
    HEADER_NAME FactoryPresetData.h
    NAMESPACE FactoryPresetData
    SOURCES ${corvalin_factory_presets})
set_target_properties(CorvalinFactoryPresets PROPERTIES POSITION_INDEPENDENT_CODE TRUE)

# The generated code only depends on the list of files; re-run CMake when a preset changes so
# that the list is written again and the data regenerated.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${corvalin_factory_presets})

target_link_libraries(Corvalin PRIVATE CorvalinFactoryPresets)

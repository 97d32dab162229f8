# The editor's embedded resources: the style document, the grid colours, the icons and the
# fonts. The fonts are copied from the installed Debian font packages under the names the code
# uses; the packages' licence texts are installed next to each plug-in binary.

set(corvalin_editor_resource_dir ${CMAKE_CURRENT_LIST_DIR})
set(corvalin_editor_generated_dir ${CMAKE_CURRENT_BINARY_DIR}/editor-resources)

# Resource name, source file, Debian package.
set(corvalin_editor_fonts
    "accentFontBold.otf|/usr/share/fonts/opentype/inter/Inter-Bold.otf|fonts-inter"
    "accentFontLight.otf|/usr/share/fonts/opentype/inter/Inter-Light.otf|fonts-inter"
    "accentFontRegular.otf|/usr/share/fonts/opentype/inter/Inter-Regular.otf|fonts-inter"
    "displayFont.ttf|/usr/share/fonts/truetype/dseg/DSEG14Classic-Regular.ttf|fonts-dseg"
    "semiBoldFont.ttf|/usr/share/fonts/truetype/open-sans/OpenSans-Semibold.ttf|fonts-open-sans"
    "mainFontLight.ttf|/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Light.ttf|fonts-roboto-unhinted"
    "mainFontMedium.ttf|/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Medium.ttf|fonts-roboto-unhinted"
    "mainFontRegular.ttf|/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf|fonts-roboto-unhinted")

set(corvalin_editor_font_files)
set(corvalin_editor_font_packages)
foreach(entry IN LISTS corvalin_editor_fonts)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 source)
    list(GET parts 2 package)
    if(NOT EXISTS "${source}")
        message(FATAL_ERROR "Font ${source} is missing: install ${package} (scripts/setup does).")
    endif()
    configure_file("${source}" "${corvalin_editor_generated_dir}/fonts/${name}" COPYONLY)
    list(APPEND corvalin_editor_font_files "${corvalin_editor_generated_dir}/fonts/${name}")
    list(APPEND corvalin_editor_font_packages ${package})
endforeach()
list(REMOVE_DUPLICATES corvalin_editor_font_packages)

set(corvalin_editor_licence_files)
foreach(package IN LISTS corvalin_editor_font_packages)
    set(copyright "/usr/share/doc/${package}/copyright")
    if(NOT EXISTS "${copyright}")
        message(FATAL_ERROR "Licence text ${copyright} is missing: reinstall ${package}.")
    endif()
    set(licence "${corvalin_editor_generated_dir}/licences/${package}-LICENSE.txt")
    configure_file("${copyright}" "${licence}" COPYONLY)
    list(APPEND corvalin_editor_licence_files "${licence}")
endforeach()

# Icons in their resource order.
set(corvalin_editor_icons
    aboutLogo productLogo minimiseButton burgerIcon chevronDown chevronLeft chevronRight
    chevronUp editIcon fixedPhraseIcon muteIcon nextChevron accentBeatsIcon gridViewIcon
    pitchSlidersIcon accentDownbeatsIcon playButton chevron speakerOn speakerOff stopButton
    cross closeButton)
list(TRANSFORM corvalin_editor_icons PREPEND "${corvalin_editor_resource_dir}/icons/")
list(TRANSFORM corvalin_editor_icons APPEND ".svg")

set(corvalin_editor_resources
    ${corvalin_editor_resource_dir}/Style.xml
    ${corvalin_editor_resource_dir}/GridColours.xml
    ${corvalin_editor_icons}
    ${corvalin_editor_font_files})

juce_add_binary_data(CorvalinEditorData
    HEADER_NAME BinaryData.h
    NAMESPACE BinaryData
    SOURCES ${corvalin_editor_resources})
set_target_properties(CorvalinEditorData PROPERTIES POSITION_INDEPENDENT_CODE TRUE)

# The generated code depends only on the list of files: re-run CMake when one changes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${corvalin_editor_resources})

target_link_libraries(Corvalin PRIVATE CorvalinEditorData)
# Tests compile against Corvalin's include directories and check the embedded data too.
target_include_directories(Corvalin PUBLIC
    $<TARGET_PROPERTY:CorvalinEditorData,INTERFACE_INCLUDE_DIRECTORIES>)

# Licence texts of the embedded fonts and the user guide travel with each plug-in binary: in the
# VST3 bundle's Resources folder and in folders next to the CLAP module. The plug-in finds its
# guide there at run time (src/gui/framework/UserGuide.cpp).
set(corvalin_user_guide_files
    ${CMAKE_CURRENT_LIST_DIR}/guide/UserGuide.html
    ${CMAKE_CURRENT_LIST_DIR}/guide/editor.png)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${corvalin_user_guide_files})

function(corvalin_install_beside_binary target licences guide)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory "${licences}" "${guide}"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${corvalin_editor_licence_files} "${licences}"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${corvalin_user_guide_files} "${guide}"
        VERBATIM)
endfunction()

if(TARGET Corvalin_VST3)
    corvalin_install_beside_binary(Corvalin_VST3 "$<TARGET_FILE_DIR:Corvalin_VST3>/../Resources"
        "$<TARGET_FILE_DIR:Corvalin_VST3>/../Resources/UserGuide")
endif()

# The CLAP module is declared after this file is read; find it once the whole project is known.
function(corvalin_install_beside_clap_modules)
    get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(suffix ${target} SUFFIX)
        if(suffix STREQUAL ".clap")
            corvalin_install_beside_binary(${target} "$<TARGET_FILE_DIR:${target}>/CorvalinFontLicences"
                "$<TARGET_FILE_DIR:${target}>/CorvalinUserGuide")
        endif()
    endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL corvalin_install_beside_clap_modules)

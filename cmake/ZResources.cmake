# The embedded resource table (namespace BinaryData, header BinaryData.h):
# the logo and the five font files, in this order. Needs JUCE's CMake helpers
# (find_package(JUCE) first). Every program that compiles our ui/ sources
# links the target this makes.
function(z_add_resources target)
    set(dir "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../ui/resources")
    set(files
        "${dir}/kelvra_logo.svg"
        "${dir}/Audiowide-Regular.ttf"
        "${dir}/Rajdhani-Medium.ttf"
        "${dir}/Rajdhani-SemiBold.ttf"
        "${dir}/Rajdhani-Bold.ttf"
        "${dir}/ShareTechMono-Regular.ttf")
    juce_add_binary_data(${target} SOURCES ${files})
    # JUCE's rule depends only on its list of file names: regenerate the
    # table when a file's content changes too.
    add_custom_command(OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_${target}/JuceLibraryCode/BinaryData1.cpp"
        APPEND DEPENDS ${files})
endfunction()

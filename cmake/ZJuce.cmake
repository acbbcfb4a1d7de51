# Everything of ours that uses JUCE (host parameters, preset manager, processor
# and editor bases, processors, toolkit, panels) is one INTERFACE target whose
# sources compile into each consumer with that consumer's JUCE configuration.
include(ZJuceConfig)

z_glob_sources(Z_HOST_SOURCES
    "${PROJECT_SOURCE_DIR}/core/host"
    "${PROJECT_SOURCE_DIR}/core/presets"
    "${PROJECT_SOURCE_DIR}/plugin"
    "${PROJECT_SOURCE_DIR}/rosta"
    "${PROJECT_SOURCE_DIR}/ui"
    "${PROJECT_SOURCE_DIR}/editors")

include(ZResources)
z_add_resources(zresources)

add_library(zhost INTERFACE)
target_sources(zhost INTERFACE ${Z_HOST_SOURCES})
target_include_directories(zhost INTERFACE "${PROJECT_SOURCE_DIR}")
target_link_libraries(zhost INTERFACE zorbel zbrask zdunvel zcore zresources ${Z_JUCE_MODULES})
target_compile_definitions(zhost INTERFACE ${Z_JUCE_DEFINITIONS})

# JUCE plus our host code compiled once for every test and benchmark program
# that needs it (no plug-in wrapper; plug-in hosting on for the bundle tests).
if(Z_BUILD_TESTS OR Z_BUILD_BENCH)
    add_library(zjuce_host STATIC)
    target_link_libraries(zjuce_host
        PRIVATE zhost juce::juce_recommended_config_flags
        PUBLIC zorbel zbrask zdunvel zcore juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_compile_definitions(zjuce_host PUBLIC
        JUCE_PLUGINHOST_VST3=1
        JUCE_PLUGINHOST_LV2=1
        JUCE_STANDALONE_APPLICATION=0
        JUCE_MODAL_LOOPS_PERMITTED=1)
    # The INTERFACE sources of zhost and the JUCE modules land here once;
    # consumers get only the compile definitions and include paths.
    target_include_directories(zjuce_host INTERFACE
        $<TARGET_PROPERTY:zjuce_host,INCLUDE_DIRECTORIES>)
    target_compile_definitions(zjuce_host INTERFACE
        $<TARGET_PROPERTY:zjuce_host,COMPILE_DEFINITIONS>)
endif()

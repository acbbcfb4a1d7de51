# z_add_plugin(<target> NAME <product> CODE <4 chars> MAIN <entry.cpp> [SIDECHAIN])
# One plug-in in VST3, LV2 and Standalone (AU added on Apple). The product's
# JUCE copy is compiled once into its shared-code target.
set(Z_COMPANY "Kelvra Audio Productions")
set(Z_COMPANY_WEBSITE "https://kelvra-audio.example")
set(Z_FORMATS VST3 LV2 Standalone)
set(Z_LV2_SCALE_POINTS_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/ZLv2ScalePoints.cmake")
if(APPLE)
    list(APPEND Z_FORMATS AU)
endif()

function(z_add_plugin target)
    cmake_parse_arguments(ARG "" "NAME;CODE;MAIN;LV2NAME" "" ${ARGN})
    set(lv2uri "${Z_COMPANY_WEBSITE}/plugins/${ARG_LV2NAME}")
    juce_add_plugin(${target}
        PRODUCT_NAME "${ARG_NAME}"
        COMPANY_NAME "${Z_COMPANY}"
        COMPANY_WEBSITE "${Z_COMPANY_WEBSITE}"
        BUNDLE_ID "com.kelvra.${ARG_LV2NAME}"
        PLUGIN_MANUFACTURER_CODE Kvra
        PLUGIN_CODE ${ARG_CODE}
        FORMATS ${Z_FORMATS}
        IS_SYNTH FALSE
        NEEDS_MIDI_INPUT FALSE
        NEEDS_MIDI_OUTPUT FALSE
        IS_MIDI_EFFECT FALSE
        EDITOR_WANTS_KEYBOARD_FOCUS FALSE
        COPY_PLUGIN_AFTER_BUILD FALSE
        VST3_CATEGORIES Fx
        LV2URI "${lv2uri}"
        LV2_SHARED_LIBRARY_NAME "${target}")
    target_sources(${target} PRIVATE "${ARG_MAIN}")
    # Debian's JUCE drops the URI above unless the wrapper sees it directly.
    target_compile_definitions(${target} PUBLIC
        JucePlugin_LV2URI="${lv2uri}"
        ${Z_JUCE_DEFINITIONS})
    target_link_libraries(${target}
        PRIVATE zhost
        PUBLIC juce::juce_recommended_config_flags)
    # After JUCE's own step that writes the TTL files (POST_BUILD commands
    # run in the order they were added): scale points at their plain values.
    if(TARGET ${target}_LV2)
        add_custom_command(TARGET ${target}_LV2 POST_BUILD
            COMMAND "${CMAKE_COMMAND}" "-DTTL=$<TARGET_FILE_DIR:${target}_LV2>/dsp.ttl"
                    -P "${Z_LV2_SCALE_POINTS_SCRIPT}"
            VERBATIM)
    endif()
endfunction()

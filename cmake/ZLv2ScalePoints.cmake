# cmake -DTTL=<bundle>/dsp.ttl -P ZLv2ScalePoints.cmake
#
# Runs after JUCE's LV2 generator. JUCE 7 writes the scale points of a
# stepped parameter at their normalised values (0, 0.5, 1) while the port's
# range and every value a host sends are plain (0..2), so a host offering
# "4X" would set 1, which is 2x. Each scale point i of a parameter with the
# whole-number range min..max is rewritten to min + i. Switches (0..1) are
# already right. Running it again on a mended file changes nothing.
cmake_minimum_required(VERSION 3.22)
if(NOT TTL OR NOT EXISTS "${TTL}")
    message(FATAL_ERROR "ZLv2ScalePoints: no TTL file '${TTL}'")
endif()

file(READ "${TTL}" text)
set(out "")
set(number "-?[0-9]+(\\.[0-9]*)?([eE][-+]?[0-9]+)?")

# Parameter blocks end in a blank line; labels never hold one. The text is
# only ever passed quoted, so the semicolons of Turtle stay text.
while(NOT text STREQUAL "")
    string(FIND "${text}" "\n\n" end)
    if(end EQUAL -1)
        set(block "${text}")
        set(text "")
    else()
        math(EXPR end "${end} + 2")
        string(SUBSTRING "${text}" 0 ${end} block)
        string(SUBSTRING "${text}" ${end} -1 text)
    endif()

    string(FIND "${block}" "lv2:scalePoint" hasPoints)
    if(hasPoints GREATER -1)
        if(NOT block MATCHES "lv2:minimum (${number})")
            message(FATAL_ERROR "ZLv2ScalePoints: scale points without a minimum in ${TTL}:\n${block}")
        endif()
        set(lo "${CMAKE_MATCH_1}")
        if(NOT block MATCHES "lv2:maximum (${number})")
            message(FATAL_ERROR "ZLv2ScalePoints: scale points without a maximum in ${TTL}:\n${block}")
        endif()
        set(hi "${CMAKE_MATCH_1}")
        if(NOT lo MATCHES "^-?[0-9]+$" OR NOT hi MATCHES "^-?[0-9]+$")
            message(FATAL_ERROR "ZLv2ScalePoints: scale points over the range ${lo}..${hi}, which has no whole-number steps, in ${TTL}")
        endif()

        set(mended "")
        set(rest "${block}")
        set(index 0)
        while(TRUE)
            string(FIND "${rest}" "rdf:value " at)
            if(at EQUAL -1)
                break()
            endif()
            math(EXPR valueAt "${at} + 10")
            string(SUBSTRING "${rest}" 0 ${valueAt} head)
            string(SUBSTRING "${rest}" ${valueAt} -1 rest)
            string(FIND "${rest}" " " valueEnd)
            string(SUBSTRING "${rest}" ${valueEnd} -1 rest)
            math(EXPR plain "${lo} + ${index}")
            string(APPEND mended "${head}${plain}")
            math(EXPR index "${index} + 1")
        endwhile()
        string(APPEND mended "${rest}")

        math(EXPR steps "${hi} - ${lo} + 1")
        if(NOT index EQUAL steps)
            message(FATAL_ERROR "ZLv2ScalePoints: ${index} scale points for the ${steps} steps of ${lo}..${hi} in ${TTL}")
        endif()
        set(block "${mended}")
    endif()
    string(APPEND out "${block}")
endwhile()

file(WRITE "${TTL}" "${out}")

# The program settings in the build tree: written when missing, following the shipped file
# while the user has not edited them, and kept once the user has.
# Usage: cmake -DWORK=<scratch folder> -P ship_file.test.cmake
include("${CMAKE_CURRENT_LIST_DIR}/../../tools/ShipFile.cmake")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(src "${WORK}/shipped.xml")
set(dest "${WORK}/Glyphary.xml")
set(record "${WORK}/Glyphary.xml.shipped")

function(expect_dest what expected)
    file(READ "${dest}" got)
    if(NOT got STREQUAL expected)
        message(FATAL_ERROR "${what}: expected \"${expected}\", got \"${got}\"")
    endif()
endfunction()

# Steps in order: what happens, the shipped file's new content and the user's edit of the
# copy ("-": none), the copy expected afterwards
set(steps
    "missing: written|<program portable='0'/>|-|<program portable='0'/>"
    "built again: unchanged|-|-|<program portable='0'/>"
    "unedited copy follows the shipped file|<program palette='auto'/>|-|<program palette='auto'/>"
    "user's edit kept|-|<program palette='dark'/>|<program palette='dark'/>"
    "edit kept when the shipped file changes|<program palette='light'/>|-|<program palette='dark'/>"
)
foreach(step IN LISTS steps)
    string(REPLACE "|" ";" fields "${step}")
    list(GET fields 0 what)
    list(GET fields 1 shipped)
    list(GET fields 2 edit)
    list(GET fields 3 expected)
    if(NOT shipped STREQUAL "-")
        file(WRITE "${src}" "${shipped}")
    endif()
    if(NOT edit STREQUAL "-")
        file(WRITE "${dest}" "${edit}")
    endif()
    glyphary_ship_file("${src}" "${dest}" "${record}")
    expect_dest("${what}" "${expected}")
endforeach()

# A deleted copy comes back; a copy made before the record existed is taken as shipped when
# it equals the shipped file, else as the user's
file(REMOVE "${dest}" "${record}")
glyphary_ship_file("${src}" "${dest}" "${record}")
expect_dest("deleted copy written again" "<program palette='light'/>")
file(REMOVE "${record}")
file(WRITE "${dest}" "<program portable='1'/>")
file(WRITE "${src}" "<program/>")
glyphary_ship_file("${src}" "${dest}" "${record}")
expect_dest("old tree, edited copy kept" "<program portable='1'/>")

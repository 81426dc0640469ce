# glyphary_ship_file(SOURCE DEST RECORD): puts a shipped file that the user may edit (the
# program settings) into the build tree without ever overwriting the user's edits.
#
# DEST is written when it is missing. RECORD keeps the content last written there, so a later
# change of SOURCE replaces DEST only while DEST still equals RECORD: a copy the user never
# edited follows the shipped file, an edited one stays as the user left it.
function(glyphary_ship_file source dest record)
    file(READ "${source}" shipped)
    if(NOT EXISTS "${dest}")
        set(write TRUE)
    else()
        file(READ "${dest}" current)
        if(EXISTS "${record}")
            file(READ "${record}" last)
            # Unedited since it was written, and the shipped file has changed
            if(current STREQUAL last AND NOT current STREQUAL shipped)
                set(write TRUE)
            endif()
        elseif(current STREQUAL shipped)
            # A copy made before the record existed, still as shipped
            file(COPY_FILE "${source}" "${record}")
        endif()
    endif()
    if(write)
        file(COPY_FILE "${source}" "${dest}")
        file(COPY_FILE "${source}" "${record}")
    endif()
endfunction()

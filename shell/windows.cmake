# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The program on Windows, which has neither of the faces its windows are set in: it carries
# Debian's files of them (SIL Open Font License) in a folder "fonts" beside the program, where the
# build puts them for the programs of the build tree (the tests too) and the installers take them.
# Debian 12 has Cantarell as a file for each weight, Debian 13 as one variable face.
set(face_dirs /usr/share/fonts/opentype/cantarell /usr/share/fonts/truetype/liberation2
    /usr/share/fonts/truetype/liberation)
set(faces)
foreach(name Cantarell-VF.otf Cantarell-Regular.otf Cantarell-Bold.otf
        LiberationSans-Regular.ttf LiberationSans-Bold.ttf)
    string(MAKE_C_IDENTIFIER "KLAVIATURA_FACE_${name}" variable)
    find_file(${variable} ${name} PATHS ${face_dirs} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(${variable})
        list(APPEND faces "${${variable}}")
    endif()
endforeach()
if(NOT faces MATCHES "Cantarell" OR NOT faces MATCHES "LiberationSans-Regular"
        OR NOT faces MATCHES "LiberationSans-Bold")
    message(FATAL_ERROR "The faces the program carries on Windows are missing: install "
        "fonts-cantarell and fonts-liberation2")
endif()
set(KLAVIATURA_FACES_DIR "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts")
set(copied)
foreach(face IN LISTS faces)
    get_filename_component(name "${face}" NAME)
    add_custom_command(OUTPUT "${KLAVIATURA_FACES_DIR}/${name}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${KLAVIATURA_FACES_DIR}"
        COMMAND "${CMAKE_COMMAND}" -E copy "${face}" "${KLAVIATURA_FACES_DIR}/${name}"
        DEPENDS "${face}" VERBATIM)
    list(APPEND copied "${KLAVIATURA_FACES_DIR}/${name}")
endforeach()
add_custom_target(klaviatura_faces ALL DEPENDS ${copied})

enable_language(RC)
# The program's icon in the program itself, where Windows' shell finds it (the Start menu, the
# folder), drawn by the build for this machine (scripts/windows).
set(KLAVIATURA_WINDOWS_ICON "" CACHE FILEPATH "The program's .ico, drawn at build time")
function(klaviatura_for_windows target)
    add_dependencies(${target} klaviatura_faces)
    if(KLAVIATURA_WINDOWS_ICON)
        set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc")
        file(WRITE "${rc}" "1 ICON \"${KLAVIATURA_WINDOWS_ICON}\"\n")
        target_sources(${target} PRIVATE "${rc}")
    endif()
endfunction()

# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The program in the browser: the page offers it none of the system's faces, so it carries its
# own, cut down to the characters its windows and screen-reader texts use (Latin and Russian
# letters, digits, signs, «», —, × and the like) from the faces Debian ships.
find_program(KLAVIATURA_PYFTSUBSET pyftsubset REQUIRED)
set(KLAVIATURA_FACES
    /usr/share/fonts/opentype/cantarell/Cantarell-VF.otf
    /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf
    /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf
    CACHE STRING "The faces the program carries in the browser")
set(face_characters "U+0020-007E,U+00A0,U+00AB,U+00BB,U+00D7,U+0401,U+0410-044F,U+0451,U+2013,U+2014,U+2026")
set(faces_dir "${CMAKE_CURRENT_BINARY_DIR}/faces")
set(faces)
foreach(face IN LISTS KLAVIATURA_FACES)
    get_filename_component(name "${face}" NAME)
    add_custom_command(
        OUTPUT "${faces_dir}/${name}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${faces_dir}"
        # The windows are drawn with Qt's own hinting, not the faces' instructions.
        COMMAND "${KLAVIATURA_PYFTSUBSET}" "${face}" "--unicodes=${face_characters}"
            --no-hinting --desubroutinize "--output-file=${faces_dir}/${name}"
        DEPENDS "${face}"
        COMMENT "Cutting ${name} down to the characters the program draws"
        VERBATIM
    )
    list(APPEND faces "${faces_dir}/${name}")
endforeach()
# Left unpacked by rcc: the page's brotli packs them better with the rest.
qt_add_resources(klaviatura_program faces PREFIX /klaviatura/faces BASE "${faces_dir}"
    FILES ${faces} OPTIONS --no-compress)

# How the program is linked for the page.
function(klaviatura_for_the_page target)
    # No image formats are read: every picture is painted, or unpacked from the program's pixels.
    qt_import_plugins(${target} EXCLUDE_BY_TYPE imageformats)
    # The page forbids making code from strings (its Content-Security-Policy has no
    # 'unsafe-eval'): emscripten's bindings are built without it.
    target_link_options(${target} PRIVATE -sDYNAMIC_EXECUTION=0)
endfunction()

# Fails when a source includes a header of a layer above its own, or when a header of SDL, OpenGL, EGL, X11 or
# libsndfile is included outside platform/. Tests are held to the layer of the sources they mirror.
#   cmake -DROOT=<source dir> -P LayerIncludes.cmake
#
# Layers from the bottom up; a file belongs to the first layer whose pattern matches its path.
set(LAYER_PATTERNS
    "^platform/"
    "^engine/"
    "^framework/services/"
    "^framework/tarn/"
    "^framework/bellwright/"
    "^(game/entities/|src/Base/|src/Screens/Level/(wrap_)?CGameState|src/Screens/[^/]+$|src/Screens/Movie/)"
    "^src/Screens/Level/")
set(LAYER_NAMES platform engine services tarn bellwright gameshell gameplay)
set(PLATFORM_ONLY_HEADERS "^(SDL[^/]*\\.h|SDL2/|GL/|EGL/|KHR/|X11/|sndfile)")

# layer_of(<path relative to ROOT> <out>): the layer's index, or -1 for a path of no layer.
function(layer_of path out)
    set(index 0)
    foreach(pattern IN LISTS LAYER_PATTERNS)
        if(path MATCHES "${pattern}")
            set(${out} ${index} PARENT_SCOPE)
            return()
        endif()
        math(EXPR index "${index} + 1")
    endforeach()
    set(${out} -1 PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp
     ${ROOT}/framework/*.h ${ROOT}/framework/*.cpp ${ROOT}/game/*.h ${ROOT}/game/*.cpp
     ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp)

set(faults "")
foreach(source IN LISTS sources)
    set(owner_path "${source}")
    if(source MATCHES "^tests/support/")
        continue()
    endif()
    string(REGEX REPLACE "^tests/" "" owner_path "${source}")
    layer_of("${owner_path}" owner)
    if(owner EQUAL -1)
        continue()
    endif()
    file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${line}")
        layer_of("${header}" included)
        if(included GREATER owner)
            list(GET LAYER_NAMES ${owner} owner_name)
            list(GET LAYER_NAMES ${included} included_name)
            string(APPEND faults "  ${source} (${owner_name}) includes ${header} (${included_name})\n")
        endif()
        if(owner GREATER 0 AND NOT source MATCHES "^tests/" AND header MATCHES "${PLATFORM_ONLY_HEADERS}")
            string(APPEND faults "  ${source} includes ${header}, which only platform/ may use\n")
        endif()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "Includes that cross the layers:\n${faults}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files keep to their layers")

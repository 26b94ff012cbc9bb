# Embeds the built-in "SystemFont" (SystemFont.fnt and SystemFont.png, made by tools/fontgen) into the engine
# library as byte arrays. Included from engine/CMakeLists.txt; run in script mode (-P) it writes the source file.
if(CMAKE_SCRIPT_MODE_FILE)
    function(byte_array var file)
        file(READ ${file} hex HEX)
        string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
        string(REGEX REPLACE "((0x..,){16})" "\\1\n    " hex "${hex}")
        set(${var} "${hex}" PARENT_SCOPE)
    endfunction()
    byte_array(image ${IMAGE})
    byte_array(description ${DESCRIPTION})
    file(WRITE ${OUT}.tmp "// Generated from engine/resources by SystemFont.cmake; do not edit.
#include \"engine/oakSystemFont.h\"

namespace
{
const unsigned char kImage[] = {
    ${image}};
const unsigned char kDescription[] = {
    ${description}};
}

oakEmbeddedFile oakSystemFontImage()
{
    return {kImage, sizeof kImage};
}

oakEmbeddedFile oakSystemFontDescription()
{
    return {kDescription, sizeof kDescription};
}
")
    file(RENAME ${OUT}.tmp ${OUT})
    return()
endif()

set(_sf_dir ${CMAKE_CURRENT_LIST_DIR})
set(_sf_out ${CMAKE_CURRENT_BINARY_DIR}/SystemFontData.cpp)
add_custom_command(
    OUTPUT ${_sf_out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${_sf_out} -DIMAGE=${_sf_dir}/SystemFont.png
            -DDESCRIPTION=${_sf_dir}/SystemFont.fnt -P ${_sf_dir}/SystemFont.cmake
    DEPENDS ${_sf_dir}/SystemFont.png ${_sf_dir}/SystemFont.fnt ${_sf_dir}/SystemFont.cmake
    COMMENT "Embedding SystemFont"
    VERBATIM)
target_sources(engine PRIVATE ${_sf_out})

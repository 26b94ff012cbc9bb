# luabind, built from Debian's source package (tools/setup.sh unpacks it into .deps/luabind) as a static library
# against Lua 5.1. Debian's binary package targets Lua 5.2 and aborts under 5.1.
set(LUABIND_SOURCE_DIR ${CMAKE_SOURCE_DIR}/.deps/luabind CACHE PATH "Unpacked luabind source package")

if(EXISTS ${LUABIND_SOURCE_DIR}/luabind/luabind.hpp)
    file(GLOB LUABIND_SOURCES CONFIGURE_DEPENDS ${LUABIND_SOURCE_DIR}/src/*.cpp)
    # The package's own build generates this header from its options; all of them stay at their defaults.
    set(LUABIND_GENERATED_DIR ${CMAKE_BINARY_DIR}/luabind-generated)
    configure_file(${LUABIND_SOURCE_DIR}/build_information.hpp.cmake_in
                   ${LUABIND_GENERATED_DIR}/luabind/build_information.hpp)

    add_library(luabind STATIC ${LUABIND_SOURCES})
    target_include_directories(luabind SYSTEM PUBLIC ${LUABIND_SOURCE_DIR} ${LUABIND_GENERATED_DIR})
    # Without LUABIND_USE_CXX11 the headers and the library disagree and linking fails.
    target_compile_definitions(luabind PUBLIC LUABIND_USE_CXX11 BOOST_BIND_GLOBAL_PLACEHOLDERS)
    target_compile_options(luabind PRIVATE -w)
    # Lua 5.1 aligns userdata to 8 bytes, and luabind places its 16-byte aligned object record there. x86-64
    # does not fault on it; the sanitizer's alignment check would stop every script that creates an object.
    if(OAK_SANITIZE OR OAK_BUILD_FUZZ)
        target_compile_options(luabind PUBLIC -fno-sanitize=alignment)
    endif()
    target_link_libraries(luabind PUBLIC PkgConfig::LUA51 Boost::boost)
else()
    message(WARNING "luabind sources not found in ${LUABIND_SOURCE_DIR}: run tools/setup.sh. "
                    "The script bindings are left out of the build.")
endif()

# oak_add_layer(<layer> <library> [<wrap sources...>])
#
# Script bindings live beside their classes in wrap_<Class>.cpp files. Each file queues its registration from a
# static initializer (AddScriptBinding) that nothing else refers to, so in a plain static library the linker
# would drop it. A layer therefore builds its classes into the static library <library> and its wrap files into
# <layer>_bindings, and the target the rest of the build links is <layer>: an interface that brings in
# <layer>_bindings as a whole archive, followed by <library>. Every program that links <layer>, directly or
# through a higher layer, keeps every registration exactly once. The order in which registrations run is fixed
# by the EScriptBindingOrder they are queued with, not by link order.
#
# The wrap files share one precompiled header, framework/services/ScriptBinding.h, the only header that pulls
# in luabind (see oak_script_pch). Without luabind (setup not run) the layer is its library alone.
function(oak_add_layer layer library)
    set(sources ${ARGN})
    oak_script_pch(${library})
    add_library(${layer} INTERFACE)
    if(TARGET luabind AND sources)
        set(bindings ${layer}_bindings)
        add_library(${bindings} STATIC ${sources})
        oak_warnings(${bindings})
        target_link_libraries(${bindings} PRIVATE ${library} luabind)
        oak_precompile_script_header(${bindings})
        target_link_libraries(${layer} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${bindings}>")
    endif()
    target_link_libraries(${layer} INTERFACE ${library})
endfunction()

# The precompiled script header is about 0.7 GB in a debug build, so a build tree makes it once: services_lib, the
# lowest library that includes luabind, builds it, and every other target reuses that one. Reuse needs the same
# compiler options everywhere (the sanitizers, -fno-sanitize=alignment from luabind, no -fPIC in any of these
# targets): every user links services_lib, so it has at least services_lib's definitions and options. Definitions
# of its own (the tests' and the fuzz targets' folders, GoogleTest's) are fine while the header does not use them,
# with GCC and with clang (the fuzz build); GCC's -Winvalid-pch, which CMake adds, names a use that does not fit.
set(OAK_SCRIPT_PCH_OWNER services_lib)

# oak_precompile_script_header(<target>): every source of <target> not marked SKIP_PRECOMPILE_HEADERS starts with
# the precompiled framework/services/ScriptBinding.h.
function(oak_precompile_script_header target)
    if(target STREQUAL OAK_SCRIPT_PCH_OWNER)
        target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/framework/services/ScriptBinding.h)
    else()
        target_precompile_headers(${target} REUSE_FROM ${OAK_SCRIPT_PCH_OWNER})
    endif()
    # ccache caches compilations that use a precompiled header only when told to accept them.
    if(CCACHE_PROGRAM)
        set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
            "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${CCACHE_PROGRAM}")
    endif()
endfunction()

# oak_includes_luabind(<file> <out>): whether <file> includes luabind, itself or through our own headers. Answers
# are remembered for the whole configure run.
function(oak_includes_luabind file out)
    get_property(known GLOBAL PROPERTY "OAK_LUABIND:${file}" SET)
    if(known)
        get_property(answer GLOBAL PROPERTY "OAK_LUABIND:${file}")
        set(${out} ${answer} PARENT_SCOPE)
        return()
    endif()
    # Cycles of includes end here: a file being looked at counts as not including luabind.
    set_property(GLOBAL PROPERTY "OAK_LUABIND:${file}" OFF)
    set(answer OFF)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    get_filename_component(folder ${file} DIRECTORY)
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${line}")
        if(header MATCHES "^luabind/")
            set(answer ON)
            break()
        endif()
        foreach(candidate ${CMAKE_SOURCE_DIR}/${header} ${folder}/${header})
            if(EXISTS ${candidate} AND NOT IS_DIRECTORY ${candidate})
                oak_includes_luabind(${candidate} nested)
                if(nested)
                    set(answer ON)
                    break()
                endif()
            endif()
        endforeach()
        if(answer)
            break()
        endif()
    endforeach()
    set_property(GLOBAL PROPERTY "OAK_LUABIND:${file}" ${answer})
    set(${out} ${answer} PARENT_SCOPE)
endfunction()

# oak_script_pch(<target>): the sources of <target> that include luabind share the precompiled script header;
# the others compile without it. Call it in the folder that defines <target>.
function(oak_script_pch target)
    if(NOT TARGET luabind)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    set(any OFF)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${folder})
        oak_includes_luabind(${path} uses)
        if(uses)
            set(any ON)
        else()
            set_source_files_properties(${path} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
    if(any OR target STREQUAL OAK_SCRIPT_PCH_OWNER)
        oak_precompile_script_header(${target})
    endif()
endfunction()

# Helpers that turn a folder group into a target. Sources are collected from the
# folders, so adding a file needs no edit here; a group without sources yet
# produces no target, and dependants simply skip it.

set(KORDO_LIBRARIES "" CACHE INTERNAL "library targets in link order")

# Unity build: a library's sources are compiled in groups, each group one
# translation unit, so that Qt's and the project's headers are parsed once per
# group instead of once per file. Groups are filled folder by folder in name
# order up to a size in bytes of source, so a new file only moves the groups of
# its own folder. A file that cannot share a unit with others is marked with
# set_source_files_properties(... PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON).
option(KORDO_UNITY_BUILD "Compile the libraries' sources in groups" ON)
set(KORDO_UNITY_BYTES 131072 CACHE STRING "Bytes of source per unity group")

function(kordo_unity_groups target)
    if(NOT KORDO_UNITY_BUILD)
        return()
    endif()
    set(group 0)
    set(bytes 0)
    set(lastdir "")
    foreach(src IN LISTS ARGN)
        get_filename_component(dir ${src} DIRECTORY)
        file(SIZE ${src} size)
        math(EXPR with "${bytes} + ${size}")
        if(NOT dir STREQUAL lastdir OR (bytes GREATER 0 AND with GREATER KORDO_UNITY_BYTES))
            math(EXPR group "${group} + 1")
            set(bytes 0)
            set(lastdir ${dir})
        endif()
        math(EXPR bytes "${bytes} + ${size}")
        set_property(SOURCE ${src} PROPERTY UNITY_GROUP ${group})
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

function(kordo_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(KORDO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

function(kordo_common target)
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_definitions(${target} PUBLIC QT_NO_CAST_FROM_BYTEARRAY QT_NO_URL_CAST_FROM_STRING)
    kordo_warnings(${target})
endfunction()

# Ninja runs moc again only when a file it already knew changes; a header that a
# new glob brings in would be missed. When the target's source list changes, the
# autogen stamp is removed so that moc runs again over the new files.
function(kordo_autogen_on_new_sources target)
    set(srcs ${ARGN})
    list(SORT srcs)
    string(JOIN "\n" content ${srcs})
    set(listfile ${CMAKE_BINARY_DIR}/CMakeFiles/${target}_sources.txt)
    set(old "")
    if(EXISTS ${listfile})
        file(READ ${listfile} old)
    endif()
    if(NOT old STREQUAL content)
        file(WRITE ${listfile} "${content}")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
endfunction()

function(kordo_library name)
    cmake_parse_arguments(A "" "" "DIRS;EXCLUDE;DEPS;QT;LIBS" ${ARGN})
    set(srcs)
    foreach(dir IN LISTS A_DIRS)
        file(GLOB found CONFIGURE_DEPENDS
            ${CMAKE_SOURCE_DIR}/${dir}/*.cpp
            ${CMAKE_SOURCE_DIR}/${dir}/*.h
            ${CMAKE_SOURCE_DIR}/${dir}/*.ui
            ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
        list(APPEND srcs ${found})
    endforeach()
    foreach(ex IN LISTS A_EXCLUDE)
        list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/${ex})
    endforeach()
    set(cpps ${srcs})
    list(FILTER cpps INCLUDE REGEX "\\.cpp$")
    if(NOT cpps)
        return()
    endif()
    add_library(${name} STATIC ${srcs})
    kordo_autogen_on_new_sources(${name} ${srcs})
    kordo_unity_groups(${name} ${cpps})
    kordo_common(${name})
    set(qtlibs)
    foreach(m IN LISTS A_QT)
        list(APPEND qtlibs Qt5::${m})
    endforeach()
    if(TARGET Qt5::WebEngineWidgets AND NOT name STREQUAL "tzutils")
        list(APPEND qtlibs Qt5::WebEngineWidgets)
    endif()
    target_link_libraries(${name} PUBLIC ${qtlibs} ${A_LIBS})
    foreach(dep IN LISTS A_DEPS)
        if(TARGET ${dep})
            target_link_libraries(${name} PUBLIC ${dep})
        endif()
    endforeach()
    set(libs ${KORDO_LIBRARIES})
    list(APPEND libs ${name})
    set(KORDO_LIBRARIES "${libs}" CACHE INTERNAL "library targets in link order")
endfunction()

function(kordo_program name)
    cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    kordo_common(${name})
    foreach(dep IN LISTS A_DEPS)
        if(TARGET ${dep})
            target_link_libraries(${name} PRIVATE ${dep})
        endif()
    endforeach()
endfunction()

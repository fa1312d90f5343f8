# The compiler settings of the whole project, and how its libraries are put together.

include(GenerateExportHeader)

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_AUTOMOC ON)

add_compile_options(-Wall -Wextra -fno-exceptions)

option(KIV_NO_UNDEFINED "Refuse to link a library that has undefined symbols" ON)
if(KIV_NO_UNDEFINED)
    string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,--no-undefined")
endif()

# Declares the shared library Kiv<name>, alias Kiv::<name>, whose sources lie in the current
# folder. Its export macro KIV_<NAME>_EXPORT is in "<folder>/export.h".
function(kiv_add_library name)
    string(TOLOWER ${name} folder)
    string(TOUPPER ${name} upper)
    set(target Kiv${name})
    set(export_header "${PROJECT_BINARY_DIR}/src/${folder}/export.h")

    add_library(${target} SHARED)
    add_library(Kiv::${name} ALIAS ${target})
    set_target_properties(${target} PROPERTIES
        EXPORT_NAME ${name}
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR}
    )
    target_compile_features(${target} PUBLIC cxx_std_17)
    generate_export_header(${target} BASE_NAME KIV_${upper} EXPORT_FILE_NAME "${export_header}")
    target_sources(${target} PUBLIC
        FILE_SET HEADERS
        BASE_DIRS "${PROJECT_SOURCE_DIR}/src" "${PROJECT_BINARY_DIR}/src"
        FILES "${export_header}"
    )
endfunction()

# Adds units to a library. A unit is <name>.h, <name>.cpp or both; its header is public unless
# the name ends in "_p".
function(kiv_add_units target)
    # AUTOMOC watches only the list files of the library's own folder, and would miss a new unit.
    get_target_property(folder ${target} SOURCE_DIR)
    set_property(DIRECTORY "${folder}" APPEND PROPERTY
        CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_FILE}"
    )

    foreach(unit IN LISTS ARGN)
        set(stem "${CMAKE_CURRENT_SOURCE_DIR}/${unit}")
        if(EXISTS "${stem}.cpp" OR NOT EXISTS "${stem}.h")
            target_sources(${target} PRIVATE "${stem}.cpp")
        endif()
        if(NOT EXISTS "${stem}.h")
            continue()
        elseif(unit MATCHES "_p$")
            target_sources(${target} PRIVATE "${stem}.h")
        else()
            target_sources(${target} PUBLIC FILE_SET HEADERS FILES "${stem}.h")
        endif()
    endforeach()
endfunction()

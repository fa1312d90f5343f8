# Fails if one of LIBRARIES has a dynamic symbol of GNU's "unique" binding, which READELF shows.
# The loader marks such a library as never to be unloaded. A QStringLiteral in an inline function
# or in a default member initialiser makes one, and so does a static constexpr data member that is
# taken by reference.

if(NOT READELF)
    message(FATAL_ERROR "No readelf was found, so the libraries cannot be checked")
endif()

set(found "")
foreach(library IN LISTS LIBRARIES)
    execute_process(
        COMMAND "${READELF}" --dyn-syms --wide --demangle "${library}"
        OUTPUT_VARIABLE symbols
        ERROR_VARIABLE errors
        RESULT_VARIABLE result
    )
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${READELF} could not read ${library}: ${errors}")
    endif()

    # Num: Value Size Type Bind Vis Ndx Name
    string(REGEX MATCHALL "[0-9]+: [0-9a-f]+ +[0-9]+ [A-Z_]+ +UNIQUE [^\n]*" unique "${symbols}")
    foreach(line IN LISTS unique)
        string(REGEX REPLACE "^.* UNIQUE +[A-Z]+ +[A-Z0-9]+ " "" name "${line}")
        string(APPEND found "\n  ${library}: ${name}")
    endforeach()
endforeach()

if(found)
    message(FATAL_ERROR "These symbols keep their library from being unloaded:${found}")
endif()
list(LENGTH LIBRARIES count)
message(STATUS "None of the ${count} libraries has a unique symbol")

# Checks the include lines of the layers (run by ctest: cmake -DSOURCE_DIR=<tree> -P this).
#
# - The screens and services (Classes/ outside QB) reach the match core only through the
#   facade header ddzProject.h and the leaf headers it and the screens share with the core:
#   Card.h (the card type in the facade's signatures), WriteLog.h (the one log), MyRand.h
#   (the one random source) and Clock.h (the one clock). Any other header of Classes/QB
#   would hand a screen the match object itself.
# - The match core (Classes/QB) includes neither the engine nor the screens.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<source tree> -P check_layers.cmake")
endif()

set(allowed ddzProject.h Card.h WriteLog.h MyRand.h Clock.h)

file(GLOB core_headers RELATIVE ${SOURCE_DIR}/Classes/QB ${SOURCE_DIR}/Classes/QB/*.h)
file(GLOB_RECURSE screen_files RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/Classes/*.cpp ${SOURCE_DIR}/Classes/*.h)
file(GLOB screen_headers RELATIVE ${SOURCE_DIR}/Classes
     ${SOURCE_DIR}/Classes/*.h ${SOURCE_DIR}/Classes/*/*.h)
list(FILTER screen_headers EXCLUDE REGEX "^QB/")

set(faults "")
foreach(file ${screen_files})
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    string(REGEX MATCH "^Classes/QB/" in_core "${file}")
    foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" name "${line}")
        get_filename_component(base "${name}" NAME)
        if(in_core)
            if(name MATCHES "^engine/" OR name IN_LIST screen_headers)
                list(APPEND faults "${file}: the match core includes \"${name}\"")
            endif()
        elseif(base IN_LIST core_headers AND NOT name MATCHES "/" AND NOT base IN_LIST allowed)
            list(APPEND faults "${file}: a screen file includes the match core's \"${name}\" "
                               "(use ddzProject.h)")
        elseif(name MATCHES "^QB/")
            list(APPEND faults "${file}: a screen file includes \"${name}\" (use ddzProject.h)")
        endif()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "layer check failed:\n${text}")
endif()
list(LENGTH screen_files n)
message(STATUS "layer check: ${n} files of Classes/ checked, none reaches past its layer")

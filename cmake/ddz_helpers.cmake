# Stops the configure when a listed source is missing (relative to the calling folder), so a
# renamed or deleted test file cannot silently drop out of the suite.
function(ddz_require_sources)
    foreach(src ${ARGN})
        if(IS_ABSOLUTE ${src})
            set(path ${src})
        else()
            set(path ${CMAKE_CURRENT_SOURCE_DIR}/${src})
        endif()
        if(NOT EXISTS ${path})
            message(FATAL_ERROR "${CMAKE_CURRENT_LIST_FILE}: listed source ${src} does not exist")
        endif()
    endforeach()
endfunction()

# ddz_add_gtest(name SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest executable registered with ctest, test cases discovered after build.
function(ddz_add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_SOURCES)
        message(FATAL_ERROR "${name}: no SOURCES listed")
    endif()
    ddz_require_sources(${ARG_SOURCES})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main ddz_warnings)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "DDZ_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# ddz_add_bench(name SOURCES a.cpp LIBS lib1)
function(ddz_add_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_SOURCES)
        message(FATAL_ERROR "${name}: no SOURCES listed")
    endif()
    ddz_require_sources(${ARG_SOURCES})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark ddz_warnings)
endfunction()

# ddz_add_fuzz(name SOURCES a.cpp LIBS lib1 SECONDS 20)
# One libFuzzer target (clang only), run by ctest for SECONDS under the label "fuzz" with a
# corpus kept in its build folder between runs.
function(ddz_add_fuzz name)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        return()
    endif()
    cmake_parse_arguments(ARG "" "SECONDS" "SOURCES;LIBS" ${ARGN})
    ddz_require_sources(${ARG_SOURCES})
    add_executable(${name} ${ARG_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} ddz_warnings)
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus)
    file(MAKE_DIRECTORY ${corpus})
    add_test(NAME ${name}
             COMMAND ${name} -max_total_time=${ARG_SECONDS} -rss_limit_mb=1024 -print_final_stats=1
                     ${corpus})
    set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 180)
endfunction()

# The phone's system log library, as Debian ships it for Linux.
find_library(DDZ_ANDROID_LOG_LIB NAMES log PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/android NO_DEFAULT_PATH REQUIRED)
find_path(DDZ_ANDROID_LOG_INCLUDE NAMES android/log.h PATHS /usr/include/android REQUIRED)
add_library(ddz_android_log INTERFACE)
target_link_libraries(ddz_android_log INTERFACE ${DDZ_ANDROID_LOG_LIB})
target_include_directories(ddz_android_log SYSTEM INTERFACE ${DDZ_ANDROID_LOG_INCLUDE})
get_filename_component(DDZ_ANDROID_LOG_DIR ${DDZ_ANDROID_LOG_LIB} DIRECTORY)
target_link_options(ddz_android_log INTERFACE "-Wl,-rpath,${DDZ_ANDROID_LOG_DIR}")

# Folders are added by name, so a new folder with its own CMakeLists.txt that nobody lists
# would silently stay out of the build. Called at the end of the top-level file: every such
# folder below a folder the build read must have been read too. Only in the full build
# (DDZ_BUILD_GAME), where no folder below the top level is left out on purpose.
function(ddz_check_listed_folders)
    if(NOT DDZ_BUILD_GAME)
        return()
    endif()
    set(read "")
    set(queue ${PROJECT_SOURCE_DIR})
    while(queue)
        list(POP_FRONT queue dir)
        list(APPEND read ${dir})
        get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
        list(APPEND queue ${children})
    endwhile()
    foreach(dir ${read})
        if(dir STREQUAL PROJECT_SOURCE_DIR)
            continue()  # the top level's folders depend on the build options
        endif()
        file(GLOB children LIST_DIRECTORIES true ${dir}/*)
        foreach(child ${children})
            if(EXISTS ${child}/CMakeLists.txt AND NOT child IN_LIST read)
                file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${child})
                file(RELATIVE_PATH parent ${PROJECT_SOURCE_DIR} ${dir})
                message(FATAL_ERROR "${rel} has a CMakeLists.txt but is not added: list it "
                                    "with add_subdirectory in ${parent}/CMakeLists.txt")
            endif()
        endforeach()
    endforeach()
endfunction()

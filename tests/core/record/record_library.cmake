# The record store builds on its own sources only, so its tests, benchmark and fuzz target do
# not wait for the rest of the match core.
if(NOT TARGET ddzrecord)
    add_library(ddzrecord STATIC
        ${PROJECT_SOURCE_DIR}/Classes/QB/Manage_PlayUserInfo.cpp
        ${PROJECT_SOURCE_DIR}/Classes/QB/Clock.cpp
        ${PROJECT_SOURCE_DIR}/Classes/QB/MD5.cpp
        ${PROJECT_SOURCE_DIR}/Classes/QB/WriteLog.cpp)
    target_include_directories(ddzrecord PUBLIC ${PROJECT_SOURCE_DIR}/Classes/QB)
    target_link_libraries(ddzrecord PUBLIC SQLite::SQLite3 ddz_android_log PRIVATE ddz_warnings)
endif()

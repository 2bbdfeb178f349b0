# One soak run of the game: a fresh folder, then ddz-game headless with the given arguments.
# Called as: cmake -DGAME=<ddz-game> -DOUT=<folder> -DARGS=<;-list> -P soak.cmake
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${GAME}" --headless --out "${OUT}" ${ARGS}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ddz-game ${ARGS} exited with ${rc}\n${err}\n${out}")
endif()
string(REGEX MATCH "hands played: [0-9]+" played "${out}")
message(STATUS "${played}")

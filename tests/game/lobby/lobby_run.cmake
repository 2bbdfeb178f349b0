# The headless game from the splash: it must reach the lobby, take quick play to a table and
# play the asked hands. Called as: cmake -DGAME=<ddz-game> -DOUT=<folder> -DARGS=<;-list> -P
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${GAME}" --headless --out "${OUT}" ${ARGS}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ddz-game ${ARGS} exited with ${rc}\n${err}\n${out}")
endif()
foreach(line "scene loadinglayer\nscene mainlayer\n" "scene PLAY_GAME_LAYER" "hands played: ${HANDS}")
    string(FIND "${out}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "no \"${line}\" in the output of ddz-game ${ARGS}:\n${out}")
    endif()
endforeach()

# The game's replays: ddz-game headless with --replay-dir, then ddz-tool replay on every file
# it wrote (each must play back identically), then edited copies (each must fail with the
# difference named). With BAD_DIR set, a folder that cannot be written: the game says so and
# plays on.
# Called as: cmake -DGAME=<ddz-game> -DTOOL=<ddz-tool> -DOUT=<folder> -DHANDS=N
#                  -DARGS=<;-list> [-DBAD_DIR=1] -P replay_run.cmake
file(REMOVE_RECURSE "${OUT}")
if(BAD_DIR)
    set(dir "/dev/null/replays")
else()
    set(dir "${OUT}/replays")
endif()
execute_process(COMMAND "${GAME}" --headless --out "${OUT}" --replay-dir "${dir}" ${ARGS}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ddz-game ${ARGS} exited with ${rc}\n${err}\n${out}")
endif()
if(BAD_DIR)
    if(NOT err MATCHES "cannot write replays into /dev/null/replays")
        message(FATAL_ERROR "no word on the unwritable replay folder:\n${err}")
    endif()
    return()
endif()

file(GLOB files "${OUT}/replays/game-*.jsonl")
list(LENGTH files n)
if(NOT n EQUAL HANDS)
    message(FATAL_ERROR "${n} replay files for ${HANDS} hands:\n${files}\n${out}")
endif()
execute_process(COMMAND "${TOOL}" replay ${files}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ddz-tool replay exited with ${rc}\n${out}\n${err}")
endif()

# One edit per case, made to every hand: what the playback must then say.
list(GET files 0 first)
file(READ "${first}" text)
set(cases "settle" "computer")
foreach(case IN LISTS cases)
    if(case STREQUAL "settle")
        string(REGEX REPLACE "\"fee\":[0-9]+" "\"fee\":987654" edited "${text}")
        set(says "settlement: fee is")
    else()
        # A computer seat's first bid turned round, or in a level (no bidding) its first play
        # made a pass.
        if(text MATCHES "\"call\":0,\"by\":\"ai\"")
            string(REGEX REPLACE "\"call\":0,\"by\":\"ai\"" "\"call\":1,\"by\":\"ai\"" edited "${text}")
            set(says "the bid is pass, the replay says call")
        elseif(text MATCHES "\"call\":1,\"by\":\"ai\"")
            string(REGEX REPLACE "\"call\":1,\"by\":\"ai\"" "\"call\":0,\"by\":\"ai\"" edited "${text}")
            set(says "the bid is call, the replay says pass")
        else()
            string(REGEX REPLACE "\"type\":[1-9][0-9]*,\"cards\":\\[[][0-9,[]*\\],\"by\":\"ai\""
                   "\"type\":0,\"cards\":[],\"by\":\"ai\"" edited "${text}")
            set(says "the replay says pass")
        endif()
    endif()
    if(edited STREQUAL text)
        message(FATAL_ERROR "the ${case} edit found nothing to change in ${first}")
    endif()
    file(WRITE "${OUT}/edited.jsonl" "${edited}")
    execute_process(COMMAND "${TOOL}" replay "${OUT}/edited.jsonl"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 1 OR NOT "${out}${err}" MATCHES "${says}")
        message(FATAL_ERROR "the ${case} edit: ddz-tool replay exited with ${rc}, "
                            "wanted 1 and \"${says}\"\n${out}\n${err}")
    endif()
endforeach()
message(STATUS "${n} replays play back; edited ones are refused")

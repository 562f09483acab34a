# Compiles a help project in FOLDER (a path of fixed name, held by the
# caller through flock), mends its topic names with MEND when given, sets
# the times chmcmd stamped to EPOCH and copies the help file to OUTPUT.
# Variables: FOLDER, SOURCE_DIR, CHMCMD, PROJECT, COMPILED, OUTPUT, EPOCH, MEND.
file(REMOVE_RECURSE ${FOLDER})
file(COPY ${SOURCE_DIR}/ DESTINATION ${FOLDER})
execute_process(COMMAND ${CHMCMD} --verbosity 0 ${PROJECT} WORKING_DIRECTORY ${FOLDER}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
if(MEND)
  execute_process(COMMAND ${MEND} ${FOLDER}/${COMPILED} COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/settle_chm_times.py ${FOLDER}/${COMPILED} ${EPOCH}
                COMMAND_ERROR_IS_FATAL ANY)
file(COPY_FILE ${FOLDER}/${COMPILED} ${OUTPUT})
file(REMOVE_RECURSE ${FOLDER})

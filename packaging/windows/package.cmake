# Makes the Windows package: the programs, GEPA.chm, LEEME.txt (converted
# to the Windows-1252 code page with CR LF line ends, as Notepad of every
# version reads it, with the version in place of <versión>) and LICENCIAS.txt in the folder STAGE, and those files in
# one zip. Same sources, same bytes: every file gets the time SOURCE_DATE_EPOCH
# and the zip a fixed order and fixed entries (zip_folder.py).
# Variables: STAGE (the folder to fill), ZIP (the file to write), LEEME (the
# UTF-8 source of LEEME.txt), VERSION, LICENCE_HEADER and LICENCE_TEXTS (the parts of
# LICENCIAS.txt), FILES (the programs and the help), EPOCH (the time stamp),
# SIGN_CERT (optional: sign both programs with it, sign.cmake), SIGN_TIMESTAMP
# (optional, with SIGN_CERT: the time-stamping server, sign.cmake's TIMESTAMP).
set(here ${CMAKE_CURRENT_LIST_DIR})
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
foreach(file ${FILES})
  file(COPY ${file} DESTINATION ${STAGE})
endforeach()
execute_process(
  COMMAND /usr/bin/python3 -c
    "import sys; text = open(sys.argv[1], encoding='utf-8').read().replace('<versi' + chr(243) + 'n>', sys.argv[3]); open(sys.argv[2], 'wb').write(text.replace('\\n', '\\r\\n').encode('cp1252'))"
    ${LEEME} ${STAGE}/LEEME.txt ${VERSION}
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND /usr/bin/python3 ${here}/licencias.py ${STAGE}/LICENCIAS.txt ${LICENCE_HEADER} ${LICENCE_TEXTS}
  COMMAND_ERROR_IS_FATAL ANY)
if(SIGN_CERT)
  file(GLOB programs ${STAGE}/*.exe)
  execute_process(COMMAND ${CMAKE_COMMAND} "-DFILES=${programs}" -DCERT=${SIGN_CERT} -DTIMESTAMP=${SIGN_TIMESTAMP}
                          -P ${here}/sign.cmake
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
file(GLOB staged ${STAGE}/*)
file(CHMOD ${staged} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
execute_process(COMMAND touch -d @${EPOCH} ${staged} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND /usr/bin/python3 ${here}/zip_folder.py ${STAGE} ${ZIP} ${EPOCH}
                COMMAND_ERROR_IS_FATAL ANY)

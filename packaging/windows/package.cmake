# Makes the Windows package: the programs and LEEME.txt (converted to the
# Windows-1252 code page with CR LF line ends, as Notepad of every version
# reads it) in one zip file.
# Variables: STAGE (an empty folder to fill), ZIP (the file to write),
# LEEME (the UTF-8 source of LEEME.txt), FILES (the programs).
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
foreach(program ${FILES})
  file(COPY ${program} DESTINATION ${STAGE})
endforeach()
execute_process(
  COMMAND /usr/bin/python3 -c
    "import sys; text = open(sys.argv[1], encoding='utf-8').read(); open(sys.argv[2], 'wb').write(text.replace('\\n', '\\r\\n').encode('cp1252'))"
    ${LEEME} ${STAGE}/LEEME.txt
  COMMAND_ERROR_IS_FATAL ANY)
file(GLOB staged RELATIVE ${STAGE} ${STAGE}/*)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip ${staged}
                WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)

# Compiling HTML help projects with chmcmd (Free Pascal 3.2.2's, Debian 12's
# fp-utils).
#
# chmcmd writes the folder it compiles in into the help file, so the sources
# are copied into the build tree and compiled there; the help file is never
# written into the source tree. That folder also ends up in the topic names
# of the context table; with ROOT_RELATIVE_TOPICS, root_relative_topics then
# makes them root-relative ("/ventana.htm"), as HTML Help on Windows needs.
#
# A help file that ships (REPRODUCIBLE) is compiled in a folder of fixed name,
# the same on every machine and build (one build at a time holds it, through
# flock), and the two times chmcmd stamps in it (the file header and #SYSTEM)
# become SOURCE_DATE_EPOCH (or the last commit's time): two builds of one
# commit give the same bytes.
include_guard(GLOBAL)

find_program(TT_CHMCMD chmcmd REQUIRED)

# tt_compile_chm(<target> SOURCE_DIR <dir> PROJECT <file.hhp>
#                COMPILED <name the project gives> OUTPUT <help file>
#                [ROOT_RELATIVE_TOPICS] [REPRODUCIBLE])
function(tt_compile_chm target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "ROOT_RELATIVE_TOPICS;REPRODUCIBLE" "SOURCE_DIR;PROJECT;COMPILED;OUTPUT" "")
  if(ARG_REPRODUCIBLE)
    tt_compile_chm_reproducibly(${target} ${ARGN})
    return()
  endif()
  set(stage ${CMAKE_CURRENT_BINARY_DIR}/${target}.sources)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_SOURCE_DIR}/*)
  set(mend "")
  set(mend_tool "")
  if(ARG_ROOT_RELATIVE_TOPICS)
    set(mend COMMAND root_relative_topics ${stage}/${ARG_COMPILED})
    set(mend_tool root_relative_topics)
  endif()
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${ARG_SOURCE_DIR} ${stage}
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${TT_CHMCMD} --verbosity 0 ${ARG_PROJECT}
    ${mend}
    COMMAND ${CMAKE_COMMAND} -E copy ${stage}/${ARG_COMPILED} ${ARG_OUTPUT}
    DEPENDS ${sources} ${mend_tool}
    COMMENT "Compiling help ${ARG_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${ARG_OUTPUT})
endfunction()

# The time that a reproducible help file carries: SOURCE_DATE_EPOCH when the
# build is configured with it, else the time of the last commit, else 0.
function(tt_help_epoch out)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch $ENV{SOURCE_DATE_EPOCH})
  else()
    execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0 OR NOT epoch)
      set(epoch 0)
    endif()
  endif()
  set(${out} ${epoch} PARENT_SCOPE)
endfunction()

function(tt_compile_chm_reproducibly target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "ROOT_RELATIVE_TOPICS;REPRODUCIBLE" "SOURCE_DIR;PROJECT;COMPILED;OUTPUT" "")
  find_program(TT_FLOCK flock REQUIRED)
  set(fixed /tmp/transTalenoGepa-ayuda)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_SOURCE_DIR}/*)
  tt_help_epoch(epoch)
  set(mend_tool "")
  set(mend_arguments "")
  if(ARG_ROOT_RELATIVE_TOPICS)
    set(mend_tool root_relative_topics)
    set(mend_arguments -DMEND=$<TARGET_FILE:root_relative_topics>)
  endif()
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND ${TT_FLOCK} ${fixed}.lock ${CMAKE_COMMAND} -DFOLDER=${fixed} -DSOURCE_DIR=${ARG_SOURCE_DIR}
            -DCHMCMD=${TT_CHMCMD} -DPROJECT=${ARG_PROJECT} -DCOMPILED=${ARG_COMPILED}
            -DOUTPUT=${ARG_OUTPUT} -DEPOCH=${epoch} ${mend_arguments}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/compile_chm_fixed.cmake
    DEPENDS ${sources} ${mend_tool} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/compile_chm_fixed.cmake
            ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/settle_chm_times.py
    COMMENT "Compiling help ${ARG_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${ARG_OUTPUT})
endfunction()

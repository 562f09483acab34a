# Compiling HTML help projects with chmcmd (Debian fp-utils).
#
# chmcmd writes the folder it compiles in into the help file, so the sources
# are copied into the build tree and compiled there; the help file is never
# written into the source tree. That folder also ends up in the topic names
# of the context table; with ROOT_RELATIVE_TOPICS, root_relative_topics then
# makes them root-relative ("/ventana.htm"), as HTML Help on Windows needs.
include_guard(GLOBAL)

find_program(TT_CHMCMD chmcmd REQUIRED)

# tt_compile_chm(<target> SOURCE_DIR <dir> PROJECT <file.hhp>
#                COMPILED <name the project gives> OUTPUT <help file>
#                [ROOT_RELATIVE_TOPICS])
function(tt_compile_chm target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "ROOT_RELATIVE_TOPICS" "SOURCE_DIR;PROJECT;COMPILED;OUTPUT" "")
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

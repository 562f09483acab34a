# The program is built room by room, one static library each (tt_<room>),
# in the order of its layers: the core's rooms, and over them the help
# file's reader, the help viewer, the command-line tool and the window's
# two faces. A room's headers are reached as "<room>/<name>.h" through a
# folder of the build tree that holds that room alone (rooms/<room>/<room>,
# a link to its sources); a room sees the folders of the rooms it is built
# on and no others, so that an include that runs the wrong way, up or
# sideways, fails to compile.
#
# Platform code sits in files named after their system: *_posix.cpp and
# *_icu.cpp on Linux, *_windows.cpp on Windows; CMake picks them by name.

# The sources of `folder` for the system being built, in `out`.
function(tt_platform_sources out folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_(posix|icu)\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_windows\\.cpp$")
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The folder through which the headers of `room` are reached, in `out`.
function(tt_room_view out room)
  set(view ${CMAKE_BINARY_DIR}/rooms/${room})
  if(NOT EXISTS ${view}/${room})
    file(MAKE_DIRECTORY ${view})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${room} ${view}/${room} SYMBOLIC)
  endif()
  set(${out} ${view} PARENT_SCOPE)
endfunction()

# tt_room(<room> [ON <rooms below>...] [LIBRARIES <other libraries>...]
#         [PROGRAM <program> <entry source>]):
# the library tt_<room> of the folder <room>/. A room that is a program
# names it and the source of its entry: the program is built from that
# source alone, on the library of the room's other sources (which its
# tests drive), in the folder of the build tree where tt_room is called.
function(tt_room room)
  cmake_parse_arguments(ROOM "" "" "ON;LIBRARIES;PROGRAM" ${ARGN})
  tt_platform_sources(sources ${CMAKE_SOURCE_DIR}/${room})
  if(ROOM_PROGRAM)
    list(GET ROOM_PROGRAM 0 program)
    list(GET ROOM_PROGRAM 1 entry)
    set(entry ${CMAKE_SOURCE_DIR}/${room}/${entry})
    list(REMOVE_ITEM sources ${entry})
  endif()
  tt_room_view(view ${room})
  list(TRANSFORM ROOM_ON PREPEND tt_)
  add_library(tt_${room} STATIC ${sources})
  target_include_directories(tt_${room} PUBLIC ${view})
  target_link_libraries(tt_${room} PUBLIC ${ROOM_ON} ${ROOM_LIBRARIES})
  if(ROOM_PROGRAM)
    add_executable(${program} ${entry})
    target_link_libraries(${program} PRIVATE tt_${room})
  endif()
endfunction()

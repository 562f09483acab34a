# Cross build for 64-bit Windows with Debian's MinGW-w64 (POSIX threads),
# statically linked so that the programs need only the system's DLLs.
# Tests run under Wine through the cross-compiling emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TT_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TT_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TT_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TT_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TT_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The programs run under Wine (tests, test discovery); the top CMakeLists
# gives Wine a prefix of its own inside the build folder.
find_program(TT_WINE NAMES wine REQUIRED)

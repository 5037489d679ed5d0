# Cross build for 64-bit Windows with Debian's MinGW-w64 (packages
# g++-mingw-w64-x86-64 and, to run the programs, wine):
#   cmake -S . -B build-mingw -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
# The compilers of the posix thread model, where Debian has them: GoogleTest,
# which the unit tests build from Debian's sources, needs std::mutex, which
# the win32 thread model lacks. Linked statically, the programs stay
# self-contained either way.
find_program(ADDRBOOK_MINGW_CXX NAMES ${triple}-g++-posix ${triple}-g++)
find_program(ADDRBOOK_MINGW_CC NAMES ${triple}-gcc-posix ${triple}-gcc)
set(CMAKE_C_COMPILER ${ADDRBOOK_MINGW_CC})
set(CMAKE_CXX_COMPILER ${ADDRBOOK_MINGW_CXX})
set(CMAKE_RC_COMPILER ${triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Statically linked, so the programs run on a bare Windows without the
# MinGW runtime DLLs (libgcc, libstdc++, winpthread).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

// Holds a file open without sharing, as another Windows program would,
// until its standard input ends. Says "retenido" on a line of its own once
// it holds the file, so that a test can wait for that.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fputs("uso: hold_file FICHERO\n", stderr);
        return 64;
    }
    const HANDLE file = ::CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "hold_file: error %lu\n", ::GetLastError());
        return 1;
    }
    std::puts("retenido");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    ::CloseHandle(file);
    return 0;
}

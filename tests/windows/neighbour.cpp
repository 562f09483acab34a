// A neighbour of the working folder, as scanners, indexers and sync clients
// are on an office PC: it watches the folder and its subfolders, and opens
// every file that appears or changes for a random 20 to 400 ms, sharing
// reading and writing but not deletion, so that nobody may rename or
// delete the file meanwhile. Says "vigilando" on a line of its own once it
// watches; ends when its standard input ends, and then says on a line how
// many times it held a file and how many opens it missed.
//   neighbour CARPETA [SEMILLA]
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> stopping{false};
std::atomic<long> held{0}, missed{0};

class Holds {
public:
    explicit Holds(unsigned seed) : random_(seed) {}

    // Opens the file on a thread of its own, for a random while.
    void hold(const std::wstring& path)
    {
        int millis = 0;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            millis = std::uniform_int_distribution<int>(20, 400)(random_);
        }
        threads_.emplace_back([path, millis] {
            const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
            if (file == INVALID_HANDLE_VALUE) {
                ++missed;  // gone already, or held by the run itself
                return;
            }
            ++held;
            std::this_thread::sleep_for(std::chrono::milliseconds(millis));
            ::CloseHandle(file);
        });
    }

    void join()
    {
        for (std::thread& thread : threads_)
            thread.join();
    }

private:
    std::mutex mutex_;
    std::mt19937 random_;
    std::vector<std::thread> threads_;
};

void watch(const std::wstring& folder, Holds& holds)
{
    const HANDLE directory = ::CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    if (directory == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "neighbour: error %lu\n", ::GetLastError());
        std::exit(1);
    }
    OVERLAPPED overlapped{};
    overlapped.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    alignas(DWORD) static char buffer[64 * 1024];
    bool announced = false;
    while (!stopping) {
        ::ResetEvent(overlapped.hEvent);
        const DWORD changes = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE;
        if (!::ReadDirectoryChangesW(directory, buffer, sizeof buffer, TRUE, changes, nullptr, &overlapped,
                                     nullptr)) {
            std::fprintf(stderr, "neighbour: error %lu\n", ::GetLastError());
            std::exit(1);
        }
        if (!announced) {
            std::puts("vigilando");
            std::fflush(stdout);
            announced = true;
        }
        while (!stopping && ::WaitForSingleObject(overlapped.hEvent, 50) == WAIT_TIMEOUT) {
        }
        if (stopping)
            break;
        DWORD size = 0;
        if (!::GetOverlappedResult(directory, &overlapped, &size, FALSE) || size == 0)
            continue;  // more changes than the buffer held: the next ones still come
        for (const char* at = buffer;;) {
            const auto* change = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(at);
            if (change->Action == FILE_ACTION_ADDED || change->Action == FILE_ACTION_MODIFIED ||
                change->Action == FILE_ACTION_RENAMED_NEW_NAME)
                holds.hold(folder + L"\\" + std::wstring(change->FileName, change->FileNameLength / sizeof(wchar_t)));
            if (change->NextEntryOffset == 0)
                break;
            at += change->NextEntryOffset;
        }
    }
    ::CancelIo(directory);
    ::CloseHandle(directory);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2 || argc > 3) {
        std::fputs("uso: neighbour CARPETA [SEMILLA]\n", stderr);
        return 64;
    }
    Holds holds(argc == 3 ? static_cast<unsigned>(std::wcstoul(argv[2], nullptr, 10)) : std::random_device()());
    std::thread input([] {
        while (std::getchar() != EOF) {
        }
        stopping = true;
    });
    watch(argv[1], holds);
    input.join();
    holds.join();
    std::printf("retenidos %ld, perdidos %ld\n", held.load(), missed.load());
    return 0;
}

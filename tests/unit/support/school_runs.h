#pragma once
// Whole runs of the tool in process, on the small real schools of the
// tests: their GEPA folders copied where a run may write, and a user
// interface that lets every message go.
#include <filesystem>
#include <string>

#include "run/user_interface.h"

namespace tt::testing {

// The school of the examples (three groups) and the small one of the
// tests' data (another set of tables).
inline std::string exampleSchool()
{
    return std::string(TT_EXAMPLES_DIR) + "/escuela-ejemplo";
}

inline std::string smallSchool()
{
    return std::string(TT_TEST_DATA_DIR) + "/escuela-pequena";
}

inline void copySchool(const std::string& from, const std::string& to)
{
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(from))
        std::filesystem::copy_file(entry.path(), std::filesystem::path(to) / entry.path().filename());
}

class QuietInterface : public UserInterface {
public:
    void showMessage(const std::string&, const std::string&) override {}
    void setBusy(bool) override {}
};

}  // namespace tt::testing

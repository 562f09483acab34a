#pragma once
// Helpers shared by the table tests: a scratch folder on disk (TempFolder),
// whole-file reads and writes, and checking error texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "dbase/table_store.h"
#include "tests/support/temp_folder.h"
#include "text/error.h"

namespace tt::testing {

// A table of every kind of field that the builders write: text, a
// logical, a whole number and a number with decimals.
inline const std::vector<FieldDef> kEveryKindOfField = {
    {"NOMBRE", FieldKind::String, 10},
    {"ACTIVO", FieldKind::Logical},
    {"HORAS", FieldKind::Integer},
    {"NOTA", FieldKind::Float},
};

inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string testDataFile(const std::string& name)
{
    return std::string(TT_TEST_DATA_DIR) + "/dbf/" + name;
}

// The text of the tt::Error that action throws; fails the test when it
// throws nothing.
inline std::string errorText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    ADD_FAILURE() << "no tt::Error was thrown";
    return "";
}

}  // namespace tt::testing

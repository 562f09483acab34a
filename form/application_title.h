#pragma once
// The program's name, shown in the task bar and as the caption of every
// message box.
namespace tt::form {

inline constexpr const char* kApplicationTitle = "transTalenoGepa";

}  // namespace tt::form

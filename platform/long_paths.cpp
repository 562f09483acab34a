#include "platform/long_paths.h"

namespace tt {

namespace {

template <typename Char>
constexpr bool isSeparator(Char c)
{
    return c == Char('\\') || c == Char('/');
}

template <typename Char>
bool startsWith(std::basic_string_view<Char> path, std::string_view prefix)
{
    if (path.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (path[i] != Char(prefix[i]))
            return false;
    return true;
}

// "\\?\…" and "\??\…" reach the system's object names as they are; "\\.\…"
// names a device.
template <typename Char>
bool isVerbatimOrDevice(std::basic_string_view<Char> path)
{
    return startsWith(path, "\\\\?\\") || startsWith(path, "\\??\\") || startsWith(path, "\\\\.\\");
}

template <typename Char>
bool startsWithDriveRoot(std::basic_string_view<Char> path)
{
    const Char letter = path.empty() ? Char(0) : Char(path[0] | 0x20);
    return path.size() >= 3 && letter >= Char('a') && letter <= Char('z') && path[1] == Char(':') &&
           isSeparator(path[2]);
}

template <typename Char>
bool isNetworkPath(std::basic_string_view<Char> path)
{
    return path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
}

template <typename Char>
bool isFullyQualified(std::basic_string_view<Char> path)
{
    return startsWithDriveRoot(path) || isNetworkPath(path);
}

// The "\\?\" form of a full path: the system takes it without rewriting
// anything, so every separator must be a backslash already.
template <typename Char>
std::basic_string<Char> verbatimForm(std::basic_string_view<Char> full)
{
    std::basic_string<Char> form;
    if (startsWithDriveRoot(full)) {
        form = {Char('\\'), Char('\\'), Char('?'), Char('\\')};
    } else if (isNetworkPath(full)) {
        form = {Char('\\'), Char('\\'), Char('?'), Char('\\'), Char('U'), Char('N'), Char('C'), Char('\\')};
        full.remove_prefix(2);
    } else {
        return std::basic_string<Char>(full);
    }
    form.reserve(form.size() + full.size());
    for (const Char c : full)
        form += isSeparator(c) ? Char('\\') : c;
    return form;
}

}  // namespace

template <typename Char>
std::basic_string<Char> longPathForm(std::basic_string_view<Char> path, const FullPathMaker<Char>& fullPathOf)
{
    if (isVerbatimOrDevice(path) || (isFullyQualified(path) && path.size() < kLongPathLength))
        return std::basic_string<Char>(path);
    std::basic_string<Char> full = fullPathOf(path);
    if (full.empty())
        return std::basic_string<Char>(path);
    if (full.size() < kLongPathLength)
        return path.size() < kLongPathLength ? std::basic_string<Char>(path) : full;
    return verbatimForm<Char>(full);
}

// Windows hands paths over as UTF-16; the tests use bytes as well.
template std::string longPathForm(std::string_view, const FullPathMaker<char>&);
template std::wstring longPathForm(std::wstring_view, const FullPathMaker<wchar_t>&);

}  // namespace tt

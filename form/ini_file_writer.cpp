#include "form/ini_file_writer.h"

#include "platform/file_open.h"
#include "platform/file_replace.h"
#include "platform/folder_entries.h"
#include "platform/paths.h"
#include "platform/system_error_text.h"
#include "platform/virtual_store.h"
#include "text/bytes.h"
#include "text/error.h"

#include <cstdio>
#include <memory>

#include <optional>
#include <vector>

namespace tt::form {

namespace {

// One line of the file: its text and the line end that follows it
// ("\r\n", "\n" or nothing for a last line without one).
struct Line {
    std::string_view text;
    std::string_view end;
};

std::vector<Line> splitLines(std::string_view contents)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < contents.size()) {
        const std::size_t newline = contents.find('\n', start);
        if (newline == std::string_view::npos) {
            lines.push_back({contents.substr(start), {}});
            break;
        }
        std::size_t textEnd = newline;
        if (textEnd > start && contents[textEnd - 1] == '\r')
            --textEnd;
        lines.push_back({contents.substr(start, textEnd - start), contents.substr(textEnd, newline + 1 - textEnd)});
        start = newline + 1;
    }
    return lines;
}

std::string_view trimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The name of a section header line ("[name]"), or nothing.
std::optional<std::string_view> sectionName(std::string_view text)
{
    const std::string_view trimmed = trimBlanks(text);
    if (trimmed.empty() || trimmed.front() != '[')
        return std::nullopt;
    const std::size_t close = trimmed.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trimBlanks(trimmed.substr(1, close - 1));
}

// Where the value of a "key=value" line for `key` starts, or npos.
std::size_t valueStart(std::string_view text, std::string_view key)
{
    const std::string_view trimmed = trimBlanks(text);
    if (trimmed.empty() || trimmed.front() == ';')
        return std::string_view::npos;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || !equalsIgnoringAsciiCase(trimBlanks(text.substr(0, equals)), key))
        return std::string_view::npos;
    return equals + 1;
}

std::string_view lineEndOf(const std::vector<Line>& lines)
{
    for (const Line& line : lines)
        if (!line.end.empty())
            return line.end;
    return "\r\n";
}

std::string join(const std::vector<Line>& lines)
{
    std::string out;
    for (const Line& line : lines) {
        out += line.text;
        out += line.end;
    }
    return out;
}

}  // namespace

std::string iniWithValue(std::string_view contents, std::string_view section, std::string_view key,
                         std::string_view value)
{
    std::vector<Line> lines = splitLines(contents);
    const std::string_view eol = lineEndOf(lines);
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    const std::string header = concat("[", section, "]");

    std::size_t index = 0;
    while (index < lines.size()) {
        const auto name = sectionName(lines[index].text);
        if (name && equalsIgnoringAsciiCase(*name, section))
            break;
        ++index;
    }

    std::vector<std::string> added;  // owns the text of new lines
    added.reserve(3);
    auto ensureEnded = [&](std::size_t at) {
        if (lines[at].end.empty())
            lines[at].end = eol;
    };

    if (index == lines.size()) {
        if (!lines.empty())
            ensureEnded(lines.size() - 1);
        added.push_back(header);
        lines.push_back({added.back(), eol});
        added.push_back(keyLine);
        lines.push_back({added.back(), eol});
        return join(lines);
    }

    std::size_t lastFilled = index;
    for (std::size_t i = index + 1; i < lines.size() && !sectionName(lines[i].text); ++i) {
        const std::size_t start = valueStart(lines[i].text, key);
        if (start != std::string_view::npos) {
            added.push_back(std::string(lines[i].text.substr(0, start)) + std::string(value));
            lines[i].text = added.back();
            return join(lines);
        }
        if (!trimBlanks(lines[i].text).empty())
            lastFilled = i;
    }
    ensureEnded(lastFilled);
    added.push_back(keyLine);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastFilled) + 1, Line{added.back(), eol});
    return join(lines);
}

std::optional<std::string> iniValue(std::string_view contents, std::string_view section, std::string_view key)
{
    bool inSection = false;
    for (const Line& line : splitLines(contents)) {
        if (const auto name = sectionName(line.text)) {
            if (inSection)
                return std::nullopt;
            inSection = equalsIgnoringAsciiCase(*name, section);
            continue;
        }
        const std::size_t start = inSection ? valueStart(line.text, key) : std::string_view::npos;
        if (start != std::string_view::npos)
            return std::string(trimBlanks(line.text.substr(start)));
    }
    return std::nullopt;
}

namespace {

// The bytes of the file that is to be replaced: none when it is missing.
// Throws IniWriteError when it is there but cannot be read or replaced.
std::string replacedContents(const std::string& path)
{
    if (!pathExists(path))
        return {};
    if (!isWritableFile(path))
        throw IniWriteError(path, messages::kFileReadOnly);
    ByteBuffer contents;
    if (readWholeFile(path, contents) != 0)
        throw IniWriteError(path, messages::cannotReadFile(systemErrorText(lastSystemError())));
    return std::string(contents.data(), contents.size());
}

std::string folderOf(const std::string& path)
{
    std::size_t end = path.size();
    while (end > 0 && !isPathSeparator(path[end - 1]))
        --end;
    return path.substr(0, end > 0 ? end - 1 : 0);
}

// The system's own words say why the file could not be replaced: another
// program has it open, the folder refuses new files, the disk is full...
void replaceOrFail(const std::string& path, std::string_view contents)
{
    try {
        replaceFileContents(path, contents);
    } catch (const Error& e) {
        throw IniWriteError(path, e.what());
    }
}

}  // namespace

void writeIniValue(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value)
{
    writeIniValue(path, virtualStoreCopyOf(path), section, key, value);
}

void writeIniValue(const std::string& path, const std::optional<std::string>& virtualStoreCopy,
                   std::string_view section, std::string_view key, std::string_view value)
{
    // An older program reads the copy whenever there is one.
    if (virtualStoreCopy && pathExists(*virtualStoreCopy)) {
        replaceOrFail(*virtualStoreCopy, iniWithValue(replacedContents(*virtualStoreCopy), section, key, value));
        return;
    }
    // A read-only file stays read-only for every program: the system
    // redirects only what permissions refuse.
    const std::string contents = iniWithValue(replacedContents(path), section, key, value);
    try {
        replaceFileContents(path, contents);
        return;
    } catch (const FileWriteRefused& e) {
        // Permissions refused a new file in the folder: the system would
        // have redirected that. A file that another program has open only
        // has to wait, and redirecting would leave Vestrano a copy that
        // hides every later write to the file itself.
        if (!virtualStoreCopy)
            throw IniWriteError(path, e.what());
    } catch (const Error& e) {
        throw IniWriteError(path, e.what());
    }
    const std::string copyFolder = folderOf(*virtualStoreCopy);
    if (!copyFolder.empty() && !createFolders(copyFolder))
        throw IniWriteError(*virtualStoreCopy, messages::cannotCreateFolder(copyFolder));
    replaceOrFail(*virtualStoreCopy, contents);
}

}  // namespace tt::form

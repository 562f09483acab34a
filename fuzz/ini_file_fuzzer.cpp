// The settings file on any bytes: the input (after a first byte that picks
// the status) is an existing Vestrano.ini. The status is written into it
// three times (the status, another, the status again), and each time only
// the value of Transformado in [Transformadores] may change, or that line
// (with its section when missing) may be added; every other byte stays
// where it was, and the third file equals the first.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "form/ini_file_writer.h"
#include "fuzz/fuzz_support.h"

namespace {

using tt::fuzz::check;
using tt::fuzz::fail;

constexpr std::string_view kSection = "Transformadores";
constexpr std::string_view kKey = "Transformado";
constexpr std::string_view kValues[] = {"1", "-1", "0"};

std::string_view trimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// A line of the file: where its text starts and ends (the CR of a CR LF
// end is not text).
struct LineSpan {
    std::size_t start, end;
};

LineSpan lineAt(std::string_view file, std::size_t position)
{
    const std::size_t start = position == 0 ? 0 : file.rfind('\n', position - 1) + 1;  // npos + 1 is 0
    std::size_t end = file.find('\n', position);
    if (end == std::string_view::npos)
        return {start, file.size()};
    if (end > start && file[end - 1] == '\r')
        --end;
    return {start, end};
}

std::optional<std::string_view> sectionName(std::string_view text)
{
    text = trimBlanks(text);
    if (text.empty() || text.front() != '[' || text.find(']') == std::string_view::npos)
        return std::nullopt;
    return trimBlanks(text.substr(1, text.find(']') - 1));
}

bool isKeyLine(std::string_view text)
{
    const std::size_t equals = text.find('=');
    return equals != std::string_view::npos && !trimBlanks(text).starts_with(';') &&
           sameIgnoringCase(trimBlanks(text.substr(0, equals)), kKey);
}

// Whether the line that holds `position` is the first key line of the
// first [Transformadores] section.
bool isTheStatusLine(std::string_view file, std::size_t position)
{
    const LineSpan target = lineAt(file, position);
    bool inSection = false;
    for (std::size_t start = 0; start <= target.start;) {
        const LineSpan line = lineAt(file, start);
        const std::string_view text = file.substr(line.start, line.end - line.start);
        if (const auto name = sectionName(text)) {
            if (inSection)
                return false;  // the first section ended before the line
            inSection = sameIgnoringCase(*name, kSection);
        } else if (inSection && isKeyLine(text)) {
            return line.start == target.start;
        }
        const std::size_t next = file.find('\n', line.end);
        if (next == std::string_view::npos)
            break;
        start = next + 1;
    }
    return false;
}

// Where the bytes of two files start to differ, and how many bytes at
// their ends they share without overlapping that.
std::pair<std::size_t, std::size_t> commonEnds(std::string_view a, std::string_view b)
{
    const std::size_t shorter = std::min(a.size(), b.size());
    std::size_t prefix = 0;
    while (prefix < shorter && a[prefix] == b[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < shorter - prefix && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    return {prefix, suffix};
}

// Where `after` replaced the value of the status line by `value` and
// changed nothing else, the position of the change; else nothing.
std::optional<std::size_t> valueReplaced(std::string_view before, std::string_view after, std::string_view value)
{
    const auto [prefix, suffix] = commonEnds(before, after);
    const std::string_view removed = before.substr(prefix, before.size() - suffix - prefix);
    const std::string_view added = after.substr(prefix, after.size() - suffix - prefix);
    if (removed.find('\n') != std::string_view::npos || added.find('\n') != std::string_view::npos)
        return std::nullopt;
    const LineSpan line = lineAt(after, prefix);
    const std::string_view text = after.substr(line.start, line.end - line.start);
    const std::size_t equals = text.find('=');
    if (!isKeyLine(text) || line.start + equals >= prefix || text.substr(equals + 1) != value ||
        !isTheStatusLine(after, prefix))
        return std::nullopt;
    return prefix;
}

// Whether `after` is `before` with the status line (and its section, and a
// line end for a last line without one) added at one place; the position
// of the key line when so.
std::optional<std::size_t> lineAdded(std::string_view before, std::string_view after, std::string_view value)
{
    const auto [prefix, suffix] = commonEnds(before, after);
    for (const std::string_view eol : {"\r\n", "\n"}) {
        const std::string keyLine = std::string(kKey) + "=" + std::string(value) + std::string(eol);
        const std::string withSection = "[" + std::string(kSection) + "]" + std::string(eol) + keyLine;
        for (const std::string& inserted : {keyLine, std::string(eol) + keyLine, withSection, std::string(eol) + withSection}) {
            if (after.size() != before.size() + inserted.size())
                continue;
            const std::size_t lowest = before.size() > suffix ? before.size() - suffix : 0;
            for (std::size_t at = lowest; at <= prefix && at <= before.size(); ++at) {
                if (after.substr(at, inserted.size()) == inserted && after.substr(0, at) == before.substr(0, at) &&
                    after.substr(at + inserted.size()) == before.substr(at)) {
                    const std::size_t keyAt = at + inserted.size() - keyLine.size();
                    if (isTheStatusLine(after, keyAt))
                        return keyAt;
                }
            }
        }
    }
    return std::nullopt;
}

std::string writeStatus(const std::filesystem::path& file, std::string_view value)
{
    try {
        tt::form::writeIniValue(file.string(), kSection, kKey, value);
    } catch (const tt::form::IniWriteError& error) {
        fail(std::string("un archivo que se puede escribir no se escribe: ") + error.what());
    }
    return tt::fuzz::readFile(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const tt::fuzz::ScratchFolder scratch("ini");
    if (size == 0)
        return 0;
    const std::string_view value = kValues[data[0] % 3];
    const std::string_view other = kValues[(data[0] + 1) % 3];
    const std::string original(tt::fuzz::bytesOf(data + 1, size - 1));
    const auto file = scratch.path() / "Vestrano.ini";
    tt::fuzz::writeFile(file, original);

    const std::string first = writeStatus(file, value);
    check(first == tt::form::iniWithValue(original, kSection, kKey, value), "el archivo escrito no es el calculado");
    const auto replaced = valueReplaced(original, first, value);
    const auto added = replaced || first == original ? std::nullopt : lineAdded(original, first, value);
    check(replaced || added || first == original, "la escritura cambia algo más que el valor de Transformado");

    const std::string second = writeStatus(file, other);
    const auto changedAt = valueReplaced(first, second, other);
    check(changedAt.has_value(), "la segunda escritura no cambia sólo el valor de Transformado");
    if (added)
        check(lineAt(second, *changedAt).start == *added, "la segunda escritura no cambia la línea que añadió la primera");
    check(writeStatus(file, value) == first, "volver al primer valor no devuelve el mismo archivo");
    return 0;
}

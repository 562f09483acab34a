#include "gepa/line_reading.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/byte_search.h"
#include "platform/file_open.h"
#include "text/error.h"
#include "gepa/messages.h"
#include "gepa/text_encoding.h"

namespace tt {

namespace {

constexpr char kEndOfFile = 26;  // Ctrl-Z

std::string reasonInSpanish(int error)
{
    switch (error) {
    case ENOENT: return messages::kNotFound;
    case EACCES: return messages::kNoPermissionToRead;
    case EISDIR: return messages::kIsAFolder;
    default: return messages::systemError(error);
    }
}

[[noreturn]] void throwUnreadable(const std::string& path, int error)
{
    throw Error(messages::cannotReadFile(path, reasonInSpanish(error)));
}

// The whole file as bytes, read in binary, into one buffer of its size.
std::unique_ptr<ByteBuffer> fileBytes(const std::string& path)
{
    auto bytes = std::make_unique<ByteBuffer>();
    if (const int error = readWholeFile(path, *bytes))
        throwUnreadable(path, error);
    return bytes;
}

// How many bytes come before the first `stop` byte.
std::size_t lengthBefore(std::string_view bytes, char stop)
{
    return findByte(bytes, stop);
}

std::size_t countOf(std::string_view bytes, char wanted)
{
    std::size_t count = 0;
    for (std::size_t at = findByte(bytes, wanted); at < bytes.size(); at += 1 + findByte(bytes.substr(at + 1), wanted))
        ++count;
    return count;
}

// Drops every CR of a line, moving what follows each to the left inside
// the line; answers the new length.
std::size_t dropCarriageReturns(char* line, std::size_t length)
{
    std::size_t write = 0;
    for (std::size_t read = 0; read < length; ++read)
        if (line[read] != '\r')
            line[write++] = line[read];
    return write;
}

// The two ways of splitting, over a buffer that the lines keep.
TextLines splitTextFile(std::unique_ptr<ByteBuffer> buffer)
{
    char* const text = buffer->data();
    const std::size_t size = lengthBefore(*buffer, kEndOfFile);
    std::vector<std::string_view> lines;
    lines.reserve(countOf(std::string_view(text, size), '\n') + 1);
    // A CR before LF belongs to the line end, and any other CR is dropped:
    // a line keeps its place in the buffer and loses its CRs there.
    for (std::size_t start = 0; start < size;) {
        const std::size_t end = start + findByte(std::string_view(text + start, size - start), '\n');
        char* const line = text + start;
        std::size_t length = end - start;
        if (length > 0 && line[length - 1] == '\r')
            --length;
        if (findByte(std::string_view(line, length), '\r') < length)
            length = dropCarriageReturns(line, length);
        lines.emplace_back(line, length);
        start = end + 1;  // past the LF, or past the end for a last line without one
    }
    return TextLines(std::move(buffer), std::move(lines));
}

TextLines splitList(std::unique_ptr<ByteBuffer> buffer)
{
    const std::string_view text(buffer->data(), lengthBefore(*buffer, '\0'));
    std::vector<std::string_view> lines;
    lines.reserve(countOf(text, '\n') + 1);
    // A line ends at a CR, an LF or both. Where the next LF is stays known
    // from line to line, so that a file whose lines end in CR alone is
    // still read in one pass.
    std::size_t newline = lengthBefore(text, '\n');
    for (std::size_t start = 0; start < text.size();) {
        if (newline < start)
            newline = start + lengthBefore(text.substr(start), '\n');
        const std::size_t end = start + lengthBefore(text.substr(start, newline - start), '\r');
        lines.push_back(text.substr(start, end - start));
        const bool crLf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
        start = end + (crLf ? 2 : 1);
    }
    return TextLines(std::move(buffer), std::move(lines));
}

// The text in Windows-1252, whatever way the file was saved, split as
// `split` says; the lines know how the file was written.
TextLines splitDecoded(std::unique_ptr<ByteBuffer> bytes, TextLines (*split)(std::unique_ptr<ByteBuffer>))
{
    const TextSource source = convertToCp1252(*bytes);
    TextLines lines = split(std::move(bytes));
    lines.setSource(source);
    return lines;
}

}  // namespace

TextLines splitTextFileLines(std::string_view bytes)
{
    return splitDecoded(std::make_unique<ByteBuffer>(bytes), splitTextFile);
}

TextLines splitListLines(std::string_view bytes)
{
    return splitDecoded(std::make_unique<ByteBuffer>(bytes), splitList);
}

TextLines readTextFileLines(const std::string& path)
{
    return splitDecoded(fileBytes(path), splitTextFile);
}

TextLines readListLines(const std::string& path)
{
    return splitDecoded(fileBytes(path), splitList);
}

}  // namespace tt

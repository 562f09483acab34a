#pragma once
// Writing one value into a Windows settings file (.ini) the way Windows
// does it for a single key, without touching anything else in the file:
// other sections, keys, comments, blank lines and line ends stay byte for
// byte. The file is written to a temporary file beside it and renamed into
// place, so that a crash leaves either the old file or the new one.
#include <optional>
#include <string>
#include <string_view>

#include "form/messages.h"
#include "text/error.h"

namespace tt::form {

// Raised when the file cannot be written; the text is "Unable to write to
// <path>", the message Windows programs show in that case; kept on purpose
// in English in a Spanish window. The detail says why, in Spanish: the
// file is read-only, another program has it open, the folder refuses new
// files...
class IniWriteError : public Error {
public:
    IniWriteError(const std::string& path, std::string why) : Error(messages::unableToWrite(path), std::move(why)) {}
};

// The contents of an ini file with `key` of `section` set to `value`.
// Section and key are found regardless of ASCII letter case; the first of
// each counts. A missing key is added after the last non-blank line of its
// section, a missing section at the end of the file; new lines end like
// the file's first line (CR LF when it has none).
std::string iniWithValue(std::string_view contents, std::string_view section, std::string_view key,
                         std::string_view value);

// The value of `key` in `section` as the file has it (blanks around it
// removed), found as iniWithValue finds it; nothing when it is missing.
std::optional<std::string> iniValue(std::string_view contents, std::string_view section, std::string_view key);

// Sets `key` of `section` to `value` in the file at `path`, creating the
// file when it is missing. An existing file that is read-only (no write
// permission bit at all, as the Windows read-only attribute) is not
// replaced. Throws IniWriteError.
//
// The file is the one an older Windows program would read there: when the
// system keeps a redirected copy of it for such programs (see
// platform/virtual_store.h), that copy is set instead; when there is none
// and the system refuses the write for want of permission where it would
// have redirected an older program's write, the copy is made (its folders
// too) from the file's bytes, as the system would have made it.
void writeIniValue(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value);

// The same, with the place of the redirected copy given: `virtualStoreCopy`
// is where the system keeps its copy of `path`, or nothing when it keeps
// none (a folder it does not redirect, or a system without redirection).
void writeIniValue(const std::string& path, const std::optional<std::string>& virtualStoreCopy,
                   std::string_view section, std::string_view key, std::string_view value);

}  // namespace tt::form

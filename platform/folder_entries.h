#pragma once
// What the system says about paths and folders, for the file finder. One
// source file per system: folder_entries_posix.cpp, folder_entries_windows.cpp
// (where paths reach the system as UTF-16 and names come back as
// Windows-1252). None of them throws.
#include <string>
#include <vector>

namespace tt {

// What a path names, following links; Unknown when the system could not
// tell (a refusal, a network failure): not the same as missing.
enum class PathKind { Missing, File, Folder, Other, Unknown };
PathKind pathKind(const std::string& path);

// Whether the path names a regular file, following links.
bool isRegularFile(const std::string& path);

// Whether the path names a folder, following links.
bool isFolder(const std::string& path);

// Whether the path names a regular file that this process may replace:
// on POSIX one with a write permission bit that the process holds, on
// Windows one without the read-only attribute (the file settings
// functions refuse such a file).
bool isWritableFile(const std::string& path);

// Whether anything (file, folder, device) goes by that path.
bool pathExists(const std::string& path);

// Whether both paths name the same folder or file (through links, other
// spellings); false when either cannot be reached.
bool isSameFile(const std::string& a, const std::string& b);

// The names of the entries of the folder; none when it cannot be listed.
std::vector<std::string> folderEntryNames(const std::string& folder);
// The same, false when it cannot be listed (`names` then empty).
bool listFolder(const std::string& folder, std::vector<std::string>& names);

// Makes the folder (its parent must exist); true when it exists afterwards
// as a folder. `failure` says why not, in Spanish.
bool createFolder(const std::string& path, std::string& failure);

// Renames a folder to a name that is free, in the same parent or another
// one of the same volume; `failure` says why not.
bool renameFolder(const std::string& from, const std::string& to, std::string& failure);

// Removes an empty folder; false when it could not be removed.
bool removeEmptyFolder(const std::string& path);

}  // namespace tt

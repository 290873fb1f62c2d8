#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Whole-file reads and writes of the small files the suite shares between its programs.
// Both return false with the last error set (GetLastError) when they fail.
namespace Platform
{
// Reads the whole file if it is a regular file (a symbolic link to one counts) of at
// most `limit` bytes. Opening never waits: a FIFO, device or socket in its place is
// refused with kErrorBadFileType, as a folder is; a larger file with kErrorFileTooLarge,
// after reading no more than one byte past the limit. The content is left untouched on
// failure.
bool ReadRegularFile(const std::wstring& path, std::size_t limit, std::string& content);

// Stores `content` as the whole of the shared file at `path`, which every user may
// write (the Everyone read and write access; mode 0666 here).
// Here the file is replaced, so that readers see either the old file or the whole new
// one: the content goes into a new file in the same folder, which gets the access, is
// flushed, closed and renamed over the path. Whatever the path named before (a file, a
// symbolic link, a FIFO) is replaced, never followed or written; a folder there fails the
// call. On failure (a full disk, for one) nothing new is left behind.
// On Windows the file is written in place, as every user can (a user who did not create
// the file or its folder may not delete or rename it, and a reader holding it open
// without delete sharing would block a rename): it is opened for writing, shared for
// reading and writing, without following a reparse point; a reparse point, a folder or a
// device there is refused with kErrorBadFileType, a file with more than one hard link
// with kErrorTooManyLinks; only then is it truncated, written, flushed and closed, each
// step checked, and given the Everyone access through a handle of its own.
bool WriteSharedFile(const std::wstring& path, std::string_view content);

// Deletes the file at `path` if it is a regular file, opened without following a link
// or reparse point: a link (the link itself), a folder or a device there is left alone,
// with kErrorBadFileType (here the name is removed, which never touches what a link
// points to).
bool DeleteRegularFile(const std::wstring& path);
}

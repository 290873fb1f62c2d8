#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A folder held open for as long as it is used, and the small files the suite keeps in it
// (the saved language, the partner and tracking files, the installation identifier, old
// log files) opened relative to that handle, by a name of their own: neither a link at the
// name nor the folder renamed and replaced by a link after it was opened sends a read,
// write or delete anywhere else.
//
// On Windows the folder is held without delete sharing, so that while it is held no one
// renames, deletes or replaces it or a folder above it, and a file is opened by
// NtCreateFile with the folder's handle as its root, never following a reparse point.
// Here (Linux) the folder is a descriptor and a file is opened with openat and O_NOFOLLOW;
// the folder can still be renamed, but the descriptor stays on the folder first opened.
//
// Every call returns false (or null) with the last error set (GetLastError) when it fails.
// A name with a separator, a colon, "." or ".." is refused with kErrorInvalidName.
namespace Platform
{
class HeldFolder
{
public:
    // Opens `folder` and holds it: `root` (the system's own folder, whose path is trusted)
    // by its path, then each folder below it down to `folder`, each relative to the one
    // above and none through a link or reparse point (kErrorCantResolveFilename), a file
    // in their place being kErrorBadFileType. The folders above `folder` stay held with it.
    // `folder` must be `root` or lie below it (else kErrorPathNotFound). Nothing is made.
    static std::shared_ptr<HeldFolder> Open(const std::wstring& root, const std::wstring& folder);

    // Takes over an open handle of the folder (on Windows a HANDLE, here a descriptor),
    // keeping `above` (the folders above it, held) for as long as it lives.
    HeldFolder(std::intptr_t handle, std::shared_ptr<void> above);
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    std::intptr_t Handle() const { return handle_; }

    // Reads the whole file `name` if it is a regular file of a single name of at most
    // `limit` bytes. A link (a reparse point on Windows) or a folder at the name is
    // refused with kErrorBadFileType, a file with another name (a hard link) with
    // kErrorTooManyLinks, a larger file with kErrorFileTooLarge after reading no more than
    // one byte past the limit. Opening never waits: a FIFO is refused as a folder is. The
    // content is left untouched on failure.
    bool ReadRegularFile(const std::wstring& name, std::size_t limit, std::string& content) const;

    // Stores `content` as the whole of the shared file `name`, which every user may write
    // (the Everyone read and write access; mode 0666 here).
    // Here the file is replaced, so that readers see either the old file or the whole new
    // one: the content goes into a new file in the folder, which gets the access, is
    // flushed, closed and renamed over the name (renameat). Whatever the name stood for
    // before (a file, a symbolic link, a FIFO) is replaced, never followed or written; a
    // folder there fails the call. On failure (a full disk, for one) nothing new is left.
    // On Windows the file is written in place, as every user can (a user who did not
    // create the file or its folder may not delete or rename it, and a reader holding it
    // open without delete sharing would block a rename): it is opened for writing, shared
    // for reading and writing, without following a reparse point; a reparse point or a
    // folder there is refused with kErrorBadFileType, a file with more than one hard link
    // with kErrorTooManyLinks; only then is it truncated, written, flushed and closed, each
    // step checked, and given the Everyone access through a handle reopened from it.
    bool WriteSharedFile(const std::wstring& name, std::string_view content) const;

    // Whether an entry other than a link (a reparse point on Windows) stands at `name`.
    bool HasEntry(const std::wstring& name) const;

    // Deletes `name` if it is a regular file, opened without following a link or reparse
    // point: a link (the link itself), a folder or a device there is left alone, with
    // kErrorBadFileType.
    bool DeleteRegularFile(const std::wstring& name) const;

private:
    std::intptr_t handle_;
    std::shared_ptr<void> above_;
};

namespace Detail
{
// Whether `name` names an entry of the folder itself: not empty, not "." or "..", and
// without a separator, a drive's or stream's colon or a null character.
bool IsPlainName(const std::wstring& name);
}
}

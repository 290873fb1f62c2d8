#pragma once

#include <boost/filesystem/path.hpp>

namespace Log
{
// Writes the run's records to `file` as well, in the log's own layout: every record the
// log gets, and those at Info and above whatever its level, so that the run's outcome is
// always there, also when the log itself could not be set up (a logger without a file of
// its own is installed then). The file is created, or appended to, never through a link
// (Platform::AppendFile::OpenWithoutLinks); its folder must exist. Returns
// false with the system's error code set (Platform::GetLastError) when the file cannot
// be opened, and changes nothing then. A record that cannot be written later is lost for
// this file only.
bool AddRunLogFile(const boost::filesystem::path& file);
}

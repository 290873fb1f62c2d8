/*
 * Sets up the process's Boost.Log core: the printed level names, the core-wide severity filter
 * with its mirrored atomic, and the rotating text-file sink. The file constructor builds a per-run
 * file-name pattern and a backend that appends and rotates at the size limit. The backend's file
 * collector receives the folder and limits. The sink gets the record format, the UTF-8 locale and
 * a level filter, and the core then gets the global attributes and its level. The default
 * constructor installs only the global attributes.
 */
#include "common/Logger.h"

#include "common/LogFileCollector.h"
#include "common/LogRecordFormat.h"
#include "common/ProcessHelper.h"
#include "platform/ProcessInfo.h"

#include <boost/core/null_deleter.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/log/attributes/clock.hpp>
#include <boost/log/attributes/counter.hpp>
#include <boost/log/attributes/current_process_id.hpp>
#include <boost/log/attributes/current_thread_id.hpp>
#include <boost/log/attributes/timer.hpp>
#include <boost/log/core.hpp>
#include <boost/log/expressions.hpp>
#include <boost/log/expressions/formatters/date_time.hpp>
#include <boost/log/sinks/sync_frontend.hpp>
#include <boost/log/sinks/text_file_backend.hpp>
#include <boost/log/support/date_time.hpp>

#include <climits>
#include <ostream>
#include <string>

namespace Log
{
namespace Level
{
namespace
{
// The index is the Level::Enum value, from Trace 0 to Fatal 5.
const char* const kNames[] = {"trace", "debug", "info", "warning", "error", "fatal"};

template <class CharT>
std::basic_ostream<CharT>& Write(std::basic_ostream<CharT>& stream, Enum level)
{
    const int value = static_cast<int>(level);
    // Values outside the table, such as 7 or -1, are printed as their number.
    if (value >= 0 && value < static_cast<int>(std::size(kNames)))
        stream << kNames[value];
    else
        stream << value;
    return stream;
}
}

std::ostream& operator<<(std::ostream& stream, Enum level)
{
    return Write(stream, level);
}

std::wostream& operator<<(std::wostream& stream, Enum level)
{
    return Write(stream, level);
}
}

namespace Detail
{
KORVANE_PROGRAM_API std::atomic<int> filterLevel{INT_MAX};

void SetCoreLevel(int level)
{
    // The cast gives the filter the attribute's own type. With level 2, Info through Fatal pass
    // and Trace and Debug do not.
    boost::log::core::get()->set_filter(boost::log::expressions::attr<Level::Enum>("Severity") >= static_cast<Level::Enum>(level));
    filterLevel.store(level);
}
}

namespace
{
namespace logging = boost::log;
namespace attrs = boost::log::attributes;
namespace expr = boost::log::expressions;
namespace sinks = boost::log::sinks;
namespace keywords = boost::log::keywords;

using NativeText = boost::filesystem::path::string_type;

// The sink expands %-placeholders in the pattern; literal parts must not carry any.
NativeText EscapePattern(const NativeText& text)
{
    // "a%b" becomes "a%%b", which the sink writes back as "a%b".
    NativeText escaped;
    for (const auto c : text)
    {
        escaped += c;
        if (c == '%')
            escaped += '%';
    }
    return escaped;
}

template <class Attribute>
void ReplaceGlobalAttribute(const char* name, const Attribute& attribute)
{
    // A logger built again (as tests do) starts its own counter and timer.
    auto core = logging::core::get();
    // The bool is false when the name is already there. The old attribute is then removed through
    // the returned iterator and the new one added.
    const auto added = core->add_global_attribute(name, attribute);
    if (!added.second)
    {
        core->remove_global_attribute(added.first);
        core->add_global_attribute(name, attribute);
    }
}

void InstallGlobalAttributes()
{
    // Records are numbered from 1 upward, one step each.
    ReplaceGlobalAttribute("LineID", attrs::counter<unsigned int>(1, 1));
    ReplaceGlobalAttribute("TimeStamp", attrs::local_clock());
    ReplaceGlobalAttribute("UpTime", attrs::timer());
    ReplaceGlobalAttribute("ProcessID", attrs::current_process_id());
    ReplaceGlobalAttribute("ThreadID", attrs::current_thread_id());
}
}

Logger::Logger()
{
    InstallGlobalAttributes();
}

Logger::Logger(const boost::filesystem::path& folder, Level::Enum level, std::uint64_t sizeLimit, int maxFiles,
               std::shared_ptr<Platform::HeldFolder> held)
{
    const unsigned long processId = Platform::CurrentProcessId();
    // The name is made in the system's own form of paths (wide on Windows), so that a
    // program name that the ANSI code page cannot hold still names its log.
    const boost::filesystem::path stem = ProcessHelper::Process::Path().stem();
    // For stem "Setup" and process 1234, the pattern is "%Y.%m.%d_%H.%M.%S.%f_Setup_pid=1234.txt"
    // in `folder`. The sink fills in the date placeholders when it opens a file.
    const boost::filesystem::path pattern =
        folder / (boost::filesystem::path("%Y.%m.%d_%H.%M.%S.%f_").native() + EscapePattern(stem.native()) +
                  boost::filesystem::path("_pid=" + std::to_string(processId) + ".txt").native());

    auto backend = boost::make_shared<sinks::text_file_backend>(
        keywords::file_name = pattern,
        // Appending: after a failed write the sink opens the same file again, which must
        // never cut off what the run already wrote. The names are unique to each run.
        keywords::open_mode = std::ios_base::out | std::ios_base::app,
        keywords::rotation_size = sizeLimit,
        keywords::enable_final_rotation = true,
        keywords::auto_flush = true);
    // The collector takes ownership of `held` from here on.
    backend->set_file_collector(boost::make_shared<LogFileCollector>(
        folder, stem.wstring(), processId, sizeLimit, maxFiles, std::move(held)));
    // Matching files already in the folder are registered with the collector.
    backend->scan_for_files(sinks::file::scan_matching, true);

    auto sink = boost::make_shared<sinks::synchronous_sink<sinks::text_file_backend>>(backend);
    sink->set_formatter(Detail::RecordFormat());
    sink->imbue(Detail::Utf8Locale());
    // The sink keeps its own level even when the core's level changes later.
    sink->set_filter(expr::attr<Level::Enum>("Severity") >= level);
    logging::core::get()->add_sink(sink);

    InstallGlobalAttributes();

    // This comes last, so the core lets records through only once the sink and attributes are in
    // place.
    Detail::SetCoreLevel(level);
}
}

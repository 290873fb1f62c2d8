/*
 * Adds a Boost.Log sink that appends each formatted record as one line to a file opened without
 * following links. The file is opened first, so a failure returns before the logging core is
 * touched. The synchronous frontend hands records from several threads to the backend one at a
 * time, and the backend owns the open file for as long as the core keeps the sink.
 */
#include "common/RunLogFile.h"

#include "common/LogInstance.h"
#include "common/LogRecordFormat.h"
#include "common/Logger.h"
#include "platform/AppendFile.h"
#include "platform/LastError.h"

#include <boost/log/core.hpp>
#include <boost/log/expressions.hpp>
#include <boost/log/sinks/basic_sink_backend.hpp>
#include <boost/log/sinks/sync_frontend.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <memory>

namespace Log
{
namespace
{
namespace sinks = boost::log::sinks;

// Each formatted record as one line appended to the file.
class RunLogBackend : public sinks::basic_formatted_sink_backend<char, sinks::synchronized_feeding>
{
public:
    explicit RunLogBackend(std::unique_ptr<Platform::AppendFile> file) : file_(std::move(file)) {}

    void consume(const boost::log::record_view&, const string_type& line) { file_->WriteLine(line); }

private:
    std::unique_ptr<Platform::AppendFile> file_;
};
}

bool AddRunLogFile(const boost::filesystem::path& file)
{
    auto output = std::make_unique<Platform::AppendFile>();
    if (!output->OpenWithoutLinks(file.wstring()))
    {
        // Kept for the caller past the file object's end.
        const Platform::ErrorCode error = Platform::GetLastError();
        output.reset();
        Platform::SetLastError(error);
        return false;
    }

    // Without the log the records would have no logger to come from.
    if (!Instance::Get())
        Instance::Set(std::make_shared<Logger>());
    // This is the lower of the log's filter level and Info, and the filter below passes severities
    // at or above it, so Info and above reach this file even when the log itself is set to
    // something stricter.
    const int level = std::min(Detail::filterLevel.load(), static_cast<int>(Level::Info));
    auto sink = boost::make_shared<sinks::synchronous_sink<RunLogBackend>>(boost::make_shared<RunLogBackend>(std::move(output)));
    sink->set_formatter(Detail::RecordFormat());
    sink->imbue(Detail::Utf8Locale());
    sink->set_filter(boost::log::expressions::attr<Level::Enum>("Severity") >= static_cast<Level::Enum>(level));
    boost::log::core::get()->add_sink(sink);
    Detail::SetCoreLevel(level);
    return true;
}
}

/*
 * Gives the log file's sink its record formatter and locale. The formatter puts six bracketed
 * attributes before the message, and Logger installs both on its sink.
 */
#include "common/LogRecordFormat.h"

#include "common/Logger.h"
#include "platform/TextConversion.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/log/attributes/current_process_id.hpp>
#include <boost/log/attributes/current_thread_id.hpp>
#include <boost/log/expressions.hpp>
#include <boost/log/expressions/formatters/date_time.hpp>
#include <boost/log/support/date_time.hpp>

namespace Log
{
namespace Detail
{
boost::log::formatter RecordFormat()
{
    namespace attrs = boost::log::attributes;
    namespace expr = boost::log::expressions;
    // Each attribute is looked up by the name that Logger registers as global. %f adds the
    // fraction of a second to the time stamp, and the up time shows as hours:minutes:seconds.
    return expr::stream
        << "[" << expr::attr<unsigned int>("LineID") << "]"
        << "[" << expr::attr<Level::Enum>("Severity") << "]"
        << "[" << expr::format_date_time<boost::posix_time::ptime>("TimeStamp", "%Y-%m-%d %H:%M:%S.%f") << "]"
        << "[" << expr::format_date_time<boost::posix_time::time_duration>("UpTime", "%O:%M:%S") << "]"
        << "[" << expr::attr<attrs::current_process_id::value_type>("ProcessID") << "]"
        << "[" << expr::attr<attrs::current_thread_id::value_type>("ThreadID") << "]"
        << expr::message;
}

std::locale Utf8Locale()
{
    // This is the same locale that MessageLocale hands to each record stream.
    return Platform::Utf8Locale();
}
}
}

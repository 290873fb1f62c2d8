#pragma once

#include <boost/log/expressions/formatter.hpp>

#include <locale>

// How a record is written into a file: its fields in brackets, then the message, in UTF-8.
namespace Log
{
namespace Detail
{
// "[LineID][severity][time stamp][up time][process id][thread id]" and the message.
boost::log::formatter RecordFormat();

// Writes wide messages as UTF-8, whatever locales the machine has.
std::locale Utf8Locale();
}
}

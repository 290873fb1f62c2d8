/*
 * All six level macros expand to KORVANE_LOG, which compares the level with the atomic
 * Log::Detail::filterLevel, takes the process logger from Log::Instance::Get and hands level,
 * function name and message to KORVANE_LOG_WRITE. Code that defines KORVANE_LOG_MODULE before
 * including this header replaces the default module name.
 */
#pragma once

// The log statement:
//
//     LOG_INFO(L"scenario detected. scenario=" << name);
//
// writes "[KorvaneUpdater][<qualified function>][<line>]: <message>" at that level
// through the process logger. The message is only evaluated when the level passes the
// filter and a logger exists; the statement never throws.

#include "common/LogInstance.h"
#include "common/LogRecord.h"
#include "common/Logger.h"

#include <boost/current_function.hpp>

#ifndef KORVANE_LOG_MODULE
// The default applies only where the including code has not defined its own name.
#define KORVANE_LOG_MODULE L"KorvaneUpdater"
#endif

// The do/while(false) wrapper makes the macro a single statement, so it stays correct after an
// unbraced if and requires its semicolon. The level check comes before the try, so a filtered
// record costs one relaxed atomic load. The static FunctionName is built once per call site, when
// its first record passes. catch(...) also swallows exceptions thrown while the message is
// evaluated.
#define KORVANE_LOG(level, message)                                                                      \
    do                                                                                                   \
    {                                                                                                    \
        if (static_cast<int>(level) >= ::Log::Detail::filterLevel.load(std::memory_order_relaxed))       \
        {                                                                                                \
            try                                                                                          \
            {                                                                                            \
                if (const auto korvaneLogger = ::Log::Instance::Get())                                   \
                {                                                                                        \
                    static const ::Log::Detail::FunctionName korvaneFunction(BOOST_CURRENT_FUNCTION);  \
                    KORVANE_LOG_WRITE(*korvaneLogger, level, korvaneFunction, message);                  \
                }                                                                                        \
            }                                                                                            \
            catch (...)                                                                                  \
            {                                                                                            \
            }                                                                                            \
        }                                                                                                \
    } while (false)

// A record passes when the integer value of its level is at least the filter's current value.
#define LOG_TRACE(message) KORVANE_LOG(::Log::Level::Trace, message)
#define LOG_DEBUG(message) KORVANE_LOG(::Log::Level::Debug, message)
#define LOG_INFO(message) KORVANE_LOG(::Log::Level::Info, message)
#define LOG_WARNING(message) KORVANE_LOG(::Log::Level::Warning, message)
#define LOG_ERROR(message) KORVANE_LOG(::Log::Level::Error, message)
#define LOG_FATAL(message) KORVANE_LOG(::Log::Level::Fatal, message)

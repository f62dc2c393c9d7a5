/*
 * Reports caught exceptions and failed Boost assertions through Qt's logging, followed by a stack
 * trace of the calling thread written through the console's writer. Both Boost hooks lead into
 * detail::assertion_failed_msg, which logs at debug level, prints the trace and then throws
 * VlException, so a failed assertion unwinds the stack instead of ending the process.
 */
#include "core/exceptionhandler.h"

#include "core/console.h"
#include "core/vlexception.h"

#include <QDebug>

#include <boost/stacktrace.hpp>
#include <sstream>

namespace Vl::Tavix3::Exceptions {

void inlineExceptionHandler(const char* what, const char* function, const char* file, const unsigned int line)
{
    qCritical() << "****Exception**** " << function << ": " << what << ", file " << file << " line " << line;
    printStackTrace();
}

void printStackTrace()
{
    // Through the console's writer: a console that takes no output does not hold up the caller.
    std::ostringstream trace;
    trace << boost::stacktrace::stacktrace();
    UI::Console::write(UI::Console::Output, QByteArray::fromStdString(trace.str()));
}

namespace detail {

void assertion_failed_msg(const char* expr, const char* msg, const char* function, const char* file, long line)
{
    qDebug() << "ASSERTION FAILED " << file << ":" << line << " in: " << function << ": " << expr << " " << msg;
    printStackTrace();
    // Only msg goes into the exception text; expr, file and line reach only the debug line above.
    throw VlException(QStringLiteral("ASSERTION FAILED ") + QString::fromLocal8Bit(msg));
}

} // namespace detail
} // namespace Vl::Tavix3::Exceptions

// Boost's hooks for BOOST_ENABLE_ASSERT_HANDLER.
namespace boost {

void assertion_failed_msg(const char* expr, const char* msg, const char* function, const char* file, long line)
{
    Vl::Tavix3::Exceptions::detail::assertion_failed_msg(expr, msg, function, file, line);
}

void assertion_failed(const char* expr, const char* function, const char* file, long line)
{
    // Without a message msg is empty, so the exception text is just "ASSERTION FAILED ".
    Vl::Tavix3::Exceptions::detail::assertion_failed_msg(expr, "", function, file, line);
}

} // namespace boost

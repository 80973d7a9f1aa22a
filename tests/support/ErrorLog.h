#pragma once

#include "ptwutils/lib/HLogger.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <mutex>
#include <streambuf>
#include <string>

namespace zor::test {

namespace detail {

// Stands between a standard stream (std::cout, std::cerr: what the logger writes to) and its own buffer for the
// whole run: writes pass through, or while a capture runs are kept. Only the stream is taken over: GoogleTest's
// messages, Qt's and a sanitizer's report reach the terminal as they come, whatever a capture does.
class StreamCapture : public std::streambuf
{
public:
    static StreamCapture& out()
    {
        static StreamCapture* capture = new StreamCapture(std::cout);
        return *capture;
    }
    static StreamCapture& err()
    {
        static StreamCapture* capture = new StreamCapture(std::cerr);
        return *capture;
    }

    void start()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_capturing = true;
        m_text.clear();
    }
    std::string stop()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_capturing = false;
        std::string text;
        text.swap(m_text);
        return text;
    }

protected:
    // No put area: every write comes here, under the lock, from whichever thread logs.
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_capturing)
            return m_through->sputn(text, count);
        m_text.append(text, std::size_t(count));
        return count;
    }
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char one = traits_type::to_char_type(c);
        return xsputn(&one, 1) == 1 ? c : traits_type::eof();
    }
    int sync() override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_capturing ? 0 : m_through->pubsync();
    }

private:
    // Installed once and never taken out again: a thread that still logs never meets a buffer that is gone.
    explicit StreamCapture(std::ostream& stream)
        : m_through(stream.rdbuf())
    {
        stream.rdbuf(this);
    }

    std::streambuf* m_through;
    std::mutex m_mutex;
    bool m_capturing = false;
    std::string m_text;
};

// Taken over before main, while no thread logs yet.
inline const bool streamsTakenOver = (StreamCapture::out(), StreamCapture::err(), true);

// What a capture took is printed once the running test has failed, so that the failure shows the log beside it.
inline void printIfFailed(const std::string& captured)
{
    if (!::testing::Test::HasFailure() || captured.empty())
        return;
    std::fputs("---- the log of the failed test:\n", stdout);
    std::fwrite(captured.data(), 1, captured.size(), stdout);
    if (captured.back() != '\n')
        std::fputc('\n', stdout);
    std::fputs("---- end of the log\n", stdout);
    std::fflush(stdout);
}

} // namespace detail

// Turns the logger's levels on for the lifetime of the object and collects what it writes to standard error (its
// warnings and errors). One capture at a time.
class ErrorLog
{
public:
    explicit ErrorLog(HLogger::Level level = HLogger::Trace)
    {
        HLogger::setRunTimeLevel(level);
        detail::StreamCapture::err().start();
    }
    ~ErrorLog()
    {
        take();
        HLogger::setRunTimeLevel(HLogger::notLoadedLevel);
    }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    std::string take()
    {
        if (m_taken)
            return m_text;
        m_taken = true;
        m_text = detail::StreamCapture::err().stop();
        detail::printIfFailed(m_text);
        return m_text;
    }

private:
    bool m_taken = false;
    std::string m_text;
};

// Every level on, and what the logger writes to standard output (up to INFO) and standard error, in that order.
// One capture at a time.
class LogCapture
{
public:
    LogCapture()
    {
        HLogger::setRunTimeLevel(HLogger::Trace);
        detail::StreamCapture::out().start();
        detail::StreamCapture::err().start();
    }
    ~LogCapture()
    {
        take();
        HLogger::setRunTimeLevel(HLogger::notLoadedLevel);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string take()
    {
        if (m_taken)
            return m_text;
        m_taken = true;
        m_text = detail::StreamCapture::out().stop();
        m_text += detail::StreamCapture::err().stop();
        detail::printIfFailed(m_text);
        return m_text;
    }

private:
    bool m_taken = false;
    std::string m_text;
};

} // namespace zor::test

#pragma once
// Helpers of the ODBC provider's tests: a sink that keeps what a query gives, a watchdog
// that ends a test that hangs, and a TCP listener that accepts and never answers.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/data/provider.h"

namespace tevrin::testing_support {

class CollectingSink : public data::RowSink {
public:
    std::vector<data::ColumnInfo> columns;
    std::vector<std::vector<data::Value>> rows;

    void Columns(std::vector<data::ColumnInfo> c) override { columns = std::move(c); }
    void BeginRow() override { rows.emplace_back(); }
    void Null() override { rows.back().emplace_back(); }
    void Integer(std::int64_t v) override { rows.back().emplace_back(v); }
    void Float(double v) override { rows.back().emplace_back(v); }
    void Text(const char* data, std::size_t size) override { rows.back().emplace_back(std::string(data, size)); }
    void EndRow() override {}
};

// Aborts the whole test program when it is still alive after `seconds`: a connect or
// query that hangs must fail the run, not stall it.
class Watchdog {
public:
    Watchdog(int seconds, std::string what);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

// Listens on a free loopback port and never accepts: the kernel completes the client's
// TCP handshake, after which the "server" stays silent.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    int Port() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
};

// A loopback port with nothing listening on it (at the time of the call).
int UnusedLoopbackPort();

} // namespace tevrin::testing_support

/*
 * Bounds the time a test may hang and supplies loopback ports that behave in a known way. A
 * Watchdog's thread sleeps until its destructor sets a flag under the shared mutex, or until time
 * runs out and it aborts the process. Both port helpers bind through one function: the listener
 * keeps its socket, the other closes it and returns just the number.
 */
#include "odbc_test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace tevrin::testing_support {

Watchdog::Watchdog(int seconds, std::string what)
{
    thread_ = std::thread([this, seconds, what = std::move(what)] {
        std::unique_lock lock(mutex_);
        // The predicate ignores spurious wake-ups and also catches a flag set before the wait
        // began.
        if (!done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished_; })) {
            std::fprintf(stderr, "\nwatchdog: %s did not end within %d s; aborting the test program\n", what.c_str(),
                         seconds);
            std::abort();
        }
    });
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    done_.notify_all();
    // The thread uses the members, so it must end before they are destroyed.
    thread_.join();
}

namespace {

int BoundLoopbackSocket(int& port)
{
    int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0) throw std::runtime_error("socket() failed");
    // The port stays 0, which makes the kernel choose a free one; getsockname then tells which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 ||
        ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) < 0) {
        ::close(sock);
        throw std::runtime_error("cannot bind a loopback port");
    }
    port = ntohs(address.sin_port);
    return sock;
}

} // namespace

SilentListener::SilentListener()
{
    socket_ = BoundLoopbackSocket(port_);
    // A constructor that throws gets no destructor call, so the socket has to be closed here on
    // failure.
    if (::listen(socket_, 16) < 0) {
        ::close(socket_);
        throw std::runtime_error("listen() failed");
    }
}

SilentListener::~SilentListener()
{
    ::close(socket_);
}

int UnusedLoopbackPort()
{
    int port = 0;
    ::close(BoundLoopbackSocket(port));
    return port;
}

} // namespace tevrin::testing_support

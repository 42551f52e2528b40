// Client module of the card terminal (libksnetcomm.so).
//
// KSCATApproval hands one request to the terminal program over TCP and waits for its reply.
// The reply is framed like the request: four decimal digits giving the length of the rest.
// The terminal program may also close the connection after its reply; whatever arrived by
// then is the reply.
//
// Settings: "ksnetcomm.ini" beside this module, section [KSNETCOMM]:
//   TimeoutSeconds  how long to wait for the reply once the request is sent (default 180)
//   ConnectSeconds  how long to keep trying to reach the terminal program (default 3)
// Environment overrides (support and tests): GOLF_KSNETCOMM_TIMEOUT_MS,
// GOLF_KSNETCOMM_CONNECT_MS, GOLF_KSCAT_PORT (the port actually used, whatever the caller says).
//
// Results: the reply length (1 or more), or
//   -1 bad arguments, -2 terminal program not reachable, -3 the request could not be sent,
//   -4 no reply within the time-out, -5 connection closed without a reply.

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

constexpr int kReplyCapacity = 1024;   // the caller's buffer holds 1,025 bytes or more

enum Result {
    BadArguments = -1,
    NotReachable = -2,
    SendFailed = -3,
    TimedOut = -4,
    NoReply = -5,
};

using SteadyClock = std::chrono::steady_clock;

std::string trim(const std::string &s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string moduleFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&moduleFolder), &info) == 0 || !info.dli_fname)
        return {};
    std::string path = info.dli_fname;
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Value of [KSNETCOMM] key in ksnetcomm.ini beside the module; empty when absent.
std::string iniValue(const std::string &key)
{
    std::ifstream in(moduleFolder() + "ksnetcomm.ini");
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            inSection = strcasecmp(line.c_str(), "[KSNETCOMM]") == 0;
            continue;
        }
        const auto eq = line.find('=');
        if (inSection && eq != std::string::npos
            && strcasecmp(trim(line.substr(0, eq)).c_str(), key.c_str()) == 0)
            return trim(line.substr(eq + 1));
    }
    return {};
}

long numberOr(const char *text, long fallback)
{
    if (!text || !*text)
        return fallback;
    char *end = nullptr;
    const long v = std::strtol(text, &end, 10);
    return (end && *end == '\0' && v >= 0) ? v : fallback;
}

long settingMs(const char *envName, const char *iniKey, long defaultSeconds)
{
    if (const char *env = std::getenv(envName); env && *env)
        return numberOr(env, defaultSeconds * 1000);
    const std::string ini = iniValue(iniKey);
    return numberOr(ini.c_str(), defaultSeconds) * 1000;
}

long remainingMs(SteadyClock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - SteadyClock::now()).count();
    return left > 0 ? long(left) : 0;
}

// Waits for the socket to become ready; false on time-out or error.
bool waitFor(int fd, short events, SteadyClock::time_point deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = poll(&p, 1, int(remainingMs(deadline)));
        if (r > 0)
            return true;
        if (r == 0)
            return false;
        if (errno != EINTR)
            return false;
    }
}

int connectOnce(const sockaddr_in &addr, SteadyClock::time_point deadline)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0)
        return fd;
    if (errno == EINPROGRESS && waitFor(fd, POLLOUT, deadline)) {
        int err = 0;
        socklen_t len = sizeof err;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0)
            return fd;
    }
    close(fd);
    return -1;
}

// The terminal program may just have been started: keep trying for the connect period.
int connectWithRetry(const sockaddr_in &addr, long connectMs)
{
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(connectMs);
    for (;;) {
        const int fd = connectOnce(addr, deadline);
        if (fd >= 0 || remainingMs(deadline) == 0)
            return fd;
        std::this_thread::sleep_for(std::chrono::milliseconds(
            std::min<long>(100, remainingMs(deadline))));
    }
}

bool sendAll(int fd, const char *data, int length, SteadyClock::time_point deadline)
{
    int sent = 0;
    while (sent < length) {
        const ssize_t n = send(fd, data + sent, size_t(length - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += int(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            if (!waitFor(fd, POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// Expected total length from the four-digit prefix, or -1 while unknown / not framed.
int framedLength(const char *data, int have)
{
    if (have < 4)
        return -1;
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        if (data[i] < '0' || data[i] > '9')
            return -1;
        n = n * 10 + (data[i] - '0');
    }
    return n + 4;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
KSCATApproval(char *reply, const char *host, int port, const char *request, int length, int flag)
{
    (void)flag;
    if (!reply || !host || !request || length <= 0)
        return BadArguments;
    reply[0] = '\0';

    if (const char *env = std::getenv("GOLF_KSCAT_PORT"); env && *env)
        port = int(numberOr(env, port));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    if (port <= 0 || port > 65535 || inet_pton(AF_INET, host, &addr.sin_addr) != 1)
        return BadArguments;

    const long connectMs = settingMs("GOLF_KSNETCOMM_CONNECT_MS", "ConnectSeconds", 3);
    const long timeoutMs = settingMs("GOLF_KSNETCOMM_TIMEOUT_MS", "TimeoutSeconds", 180);

    const int fd = connectWithRetry(addr, connectMs);
    if (fd < 0)
        return NotReachable;

    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    if (!sendAll(fd, request, length, deadline)) {
        close(fd);
        return SendFailed;
    }

    char buffer[kReplyCapacity];
    int have = 0;
    int result = 0;
    for (;;) {
        const int expected = framedLength(buffer, have);
        if (expected > 0 && have >= std::min(expected, kReplyCapacity)) {
            result = have;
            break;
        }
        if (have >= kReplyCapacity) {
            result = have;
            break;
        }
        if (!waitFor(fd, POLLIN, deadline)) {
            result = TimedOut;
            break;
        }
        const ssize_t n = recv(fd, buffer + have, size_t(kReplyCapacity - have), 0);
        if (n > 0) {
            have += int(n);
        } else if (n == 0) {
            result = have > 0 ? have : NoReply;
            break;
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            result = have > 0 ? have : NoReply;
            break;
        }
    }
    close(fd);

    if (result > 0) {
        std::memcpy(reply, buffer, size_t(result));
        reply[result] = '\0';
    }
    return result;
}

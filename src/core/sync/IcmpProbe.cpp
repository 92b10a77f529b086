/*
 * Sends one ICMP echo request over an IPv4 socket opened at construction and waits up to timeout
 * milliseconds for the matching reply or error. echo() resolves the address when setAddress has
 * changed it, checks the settings, builds the payload and hands it to send(). send() sets TTL and
 * fragmenting, writes the request with a fresh sequence number, and polls until a reply for that
 * number arrives or time runs out. Results are kept in m_echoError and m_reply for the accessors,
 * and the optional callbacks report before and after the exchange. A raw socket receives the IP
 * header ahead of the ICMP message, so send() strips it there and also reads routers' error
 * messages that quote the request.
 */
#include "IcmpProbe.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Status numbers of the echo, as the till has always reported them.
constexpr int kNetUnreachable = 11002;
constexpr int kHostUnreachable = 11003;
constexpr int kProtocolUnreachable = 11004;
constexpr int kPortUnreachable = 11005;
constexpr int kPacketTooBig = 11009;
constexpr int kTtlExpiredTransit = 11013;
constexpr int kGeneralFailure = 11050;
constexpr int kHostNotFound = 11001;

constexpr std::uint8_t kEchoReply = 0;
constexpr std::uint8_t kUnreachable = 3;
constexpr std::uint8_t kEchoRequest = 8;
constexpr std::uint8_t kTimeExceeded = 11;
// The failure value of inet_addr and the initial m_resolved; a host that resolves to this value is
// refused by echo().
constexpr std::uint32_t kNoAddress = 0xffffffffu;

// Exactly 45 characters; nothing reads them back.
constexpr char kBanner[] = "Tealux till network check, echo request data.";
static_assert(sizeof(kBanner) - 1 == IcmpProbe::kBannerSize);

// Internet checksum: big-endian 16-bit words are summed, an odd last byte is padded with zero,
// carries are folded back into the low 16 bits and the result is inverted. Example: a sum of
// 0x1FFFE folds to 0xFFFE + 1 = 0xFFFF and returns 0x0000. It must run while the packet's checksum
// bytes are still zero.
std::uint16_t checksum(const QByteArray &packet)
{
    std::uint32_t sum = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(packet.constData());
    qsizetype n = packet.size();
    for (; n > 1; p += 2, n -= 2)
        sum += static_cast<std::uint32_t>(p[0] << 8 | p[1]);
    if (n == 1)
        sum += static_cast<std::uint32_t>(p[0] << 8);
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

std::uint16_t read16(const unsigned char *p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }

// Maps the errno of a failed sendto to a status; any errno not listed becomes the general failure.
int sendFailure(int error)
{
    switch (error) {
    case EMSGSIZE: return kPacketTooBig;
    case ENETUNREACH: return kNetUnreachable;
    case EHOSTUNREACH: return kHostUnreachable;
    default: return kGeneralFailure;
    }
}

// Maps the code byte of a destination-unreachable message; codes not listed, such as 1, count as
// host unreachable.
int unreachableStatus(std::uint8_t code)
{
    switch (code) {
    case 0: return kNetUnreachable;
    case 2: return kProtocolUnreachable;
    case 3: return kPortUnreachable;
    case 4: return kPacketTooBig;
    default: return kHostUnreachable;
    }
}

} // namespace

IcmpError::IcmpError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}

// The unprivileged datagram socket is tried first; m_raw records whether the raw fallback was
// used, which changes how send() parses what it receives.
IcmpProbe::IcmpProbe()
{
    m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (m_socket < 0) {
        // The kernel keeps datagram ICMP to the groups in net.ipv4.ping_group_range.
        m_socket = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        m_raw = m_socket >= 0;
    }
    if (m_socket < 0)
        m_setupError = QStringLiteral("Unable to get ping handle");
}

IcmpProbe::~IcmpProbe()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

void IcmpProbe::setAddress(const QString &address)
{
    // Clearing m_isResolved makes the next echo() call resolve() again; the same text keeps the
    // earlier result, even if the name's address has changed since.
    if (address == m_address)
        return;
    m_address = address;
    m_isResolved = false;
}

QByteArray IcmpProbe::payload(int size)
{
    // A negative size gives empty data. Example: size 10 gives the banner's first 10 bytes, size
    // 60 the whole banner followed by 15 spaces.
    QByteArray data(qMax(size, 0), ' ');
    std::memcpy(data.data(), kBanner, static_cast<size_t>(qMin(data.size(), qsizetype(kBannerSize))));
    return data;
}

void IcmpProbe::display(const QString &text) const
{
    // The callback is optional; without onDisplay the message is dropped.
    if (onDisplay)
        onDisplay(text);
}

void IcmpProbe::resolve()
{
    const QByteArray name = m_address.toUtf8();
    m_resolved = ::inet_addr(name.constData());
    if (m_resolved != kNoAddress) {
        m_hostName = m_address;
    } else {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_flags = AI_CANONNAME;
        addrinfo *found = nullptr;
        // An empty name is refused without a lookup, and only the first IPv4 result is used.
        if (name.isEmpty() || ::getaddrinfo(name.constData(), nullptr, &hints, &found) != 0 || !found) {
            m_echoError = kHostNotFound;
            display(QStringLiteral("Unable to resolve ") + m_address);
            return;
        }
        m_resolved = reinterpret_cast<const sockaddr_in *>(found->ai_addr)->sin_addr.s_addr;
        m_hostName = found->ai_canonname ? QString::fromUtf8(found->ai_canonname) : m_address;
        ::freeaddrinfo(found);
    }
    in_addr a{};
    a.s_addr = m_resolved;
    // inet_ntoa returns a shared static buffer, so its text is copied into a QString at once.
    m_dottedAddress = QString::fromLatin1(::inet_ntoa(a));
    m_isResolved = true;
}

int IcmpProbe::echo()
{
    // Cleared first, so a throw further down leaves the status at 0.
    m_echoError = 0;
    if (!m_isResolved)
        resolve();
    // A failed resolution leaves m_isResolved false and has already shown its own message; the
    // status left here is kBadDestination in both cases.
    if (!m_isResolved || m_resolved == kNoAddress) {
        m_echoError = kBadDestination;
        display(QStringLiteral("Invalid host address"));
        return 0;
    }
    // Checked before the callback, unlike the range check below: a size of 70000 passes here,
    // triggers onEchoRequest, then throws at the range check.
    if (size > INT_MAX - kReplyRecordSize)
        throw IcmpError(QStringLiteral("Integer overflow"));
    const QByteArray data = payload(size);
    // Cleared before the callback and the send, so fields of an earlier reply do not survive a
    // failed echo.
    m_reply = Reply{};
    if (onEchoRequest)
        onEchoRequest();
    if (ttl < 0 || ttl > 255 || flags < 0 || flags > 255 || timeout < 0 || size < 0 || size > 65535)
        throw IcmpError(QStringLiteral("Range check error"));
    if (m_socket < 0)
        throw IcmpError(m_setupError);
    const int replies = send(data);
    // send() leaves its status in m_echoError; copying it into the reply keeps lastReply()
    // consistent with echoError().
    m_reply.status = m_echoError;
    if (onEchoReply)
        onEchoReply(replies);
    return replies;
}

int IcmpProbe::send(const QByteArray &data)
{
    const int ttlValue = ttl;
    // Flag 0x02 sets the don't-fragment bit, so a request larger than the path allows fails with
    // EMSGSIZE or unreachable code 4 instead of being split.
    const int pmtu = (flags & 0x02) ? IP_PMTUDISC_DO : IP_PMTUDISC_DONT;
    if (::setsockopt(m_socket, IPPROTO_IP, IP_TTL, &ttlValue, sizeof ttlValue) != 0
        || ::setsockopt(m_socket, IPPROTO_IP, IP_MTU_DISCOVER, &pmtu, sizeof pmtu) != 0) {
        m_echoError = kGeneralFailure;
        return 0;
    }

    // A datagram socket has its identifier set by the kernel and gets only its own replies.
    const std::uint16_t id = static_cast<std::uint16_t>(::getpid());
    // Each request gets a new sequence number, wrapping from 65535 to 0, which lets the loop below
    // skip late replies to earlier echoes.
    const std::uint16_t seq = ++m_sequence;
    // The eight-byte ICMP header holds the type, code 0, the checksum filled in after summing,
    // then the identifier and sequence in network byte order.
    QByteArray packet(8, '\0');
    packet[0] = static_cast<char>(kEchoRequest);
    packet[4] = static_cast<char>(id >> 8);
    packet[5] = static_cast<char>(id & 0xff);
    packet[6] = static_cast<char>(seq >> 8);
    packet[7] = static_cast<char>(seq & 0xff);
    packet += data;
    const std::uint16_t sum = checksum(packet);
    packet[2] = static_cast<char>(sum >> 8);
    packet[3] = static_cast<char>(sum & 0xff);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = m_resolved;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // The deadline counts from before sendto, so the time spent sending is part of timeout.
    const auto deadline = start + std::chrono::milliseconds(timeout);
    if (::sendto(m_socket, packet.constData(), static_cast<size_t>(packet.size()), 0,
                 reinterpret_cast<const sockaddr *>(&to), sizeof to) < 0) {
        m_echoError = sendFailure(errno);
        return 0;
    }

    // Large enough for the biggest IPv4 datagram, so no reply is truncated.
    QByteArray buffer(65536 + 64, '\0');
    auto *buf = reinterpret_cast<unsigned char *>(buffer.data());
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd pfd{m_socket, POLLIN, 0};
        // A negative remainder becomes 0, so poll no longer waits once the deadline has passed.
        const int ready = ::poll(&pfd, 1, static_cast<int>(qMax<qint64>(left, 0)));
        // A signal restarts the wait with whatever time remains; any other poll error counts as a
        // time-out.
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            m_echoError = kTimedOut;
            return 0;
        }
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        const ssize_t got = ::recvfrom(m_socket, buf, static_cast<size_t>(buffer.size()), 0,
                                       reinterpret_cast<sockaddr *>(&from), &fromLen);
        if (got < 0)
            continue;
        int offset = 0;
        int replyTtl = 0;
        // A raw socket delivers the IP header first: its length is the low nibble times four (0x45
        // gives 20), and byte 8 is the TTL. A datagram socket hands over the ICMP message alone,
        // so its reply ttl stays 0.
        if (m_raw) {
            if (got < 20)
                continue;
            offset = (buf[0] & 0x0f) * 4;
            replyTtl = buf[8];
        }
        if (got < offset + 8)
            continue;
        const unsigned char *icmp = buf + offset;
        const std::uint8_t type = icmp[0];
        if (type == kEchoReply) {
            // Replies from another host or to another request are skipped and waiting goes on; for
            // example, a raw socket also sees other processes' echo replies, which differ in
            // identifier.
            if (from.sin_addr.s_addr != m_resolved || read16(icmp + 6) != seq || (m_raw && read16(icmp + 4) != id))
                continue;
            m_reply.address = from.sin_addr.s_addr;
            m_reply.roundTripMs = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
            // Echo data length is the bytes read minus the IP header (raw only) and the 8-byte
            // ICMP header.
            m_reply.dataSize = static_cast<int>(got) - offset - 8;
            m_reply.ttl = replyTtl;
            m_echoError = kSuccess;
            return 1;
        }
        // Only a raw socket receives routers' errors here; 20 is the smallest IP header the error
        // can quote.
        if (m_raw && (type == kUnreachable || type == kTimeExceeded) && got >= offset + 8 + 20) {
            // The error carries the start of the request it is about: match it to ours.
            const unsigned char *inner = icmp + 8;
            const int innerOffset = (inner[0] & 0x0f) * 4;
            if (got < offset + 8 + innerOffset + 8)
                continue;
            const unsigned char *request = inner + innerOffset;
            // Errors about any other request are ignored.
            if (request[0] != kEchoRequest || read16(request + 4) != id || read16(request + 6) != seq)
                continue;
            m_reply.address = from.sin_addr.s_addr;
            // Time exceeded maps to one status, and unreachable codes go through
            // unreachableStatus.
            m_echoError = type == kTimeExceeded ? kTtlExpiredTransit : unreachableStatus(icmp[1]);
            return 0;
        }
    }
}

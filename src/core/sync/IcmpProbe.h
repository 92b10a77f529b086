#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <stdexcept>

// A failed probe set-up, or a setting out of range at the time of an echo.
class IcmpError final : public std::runtime_error
{
public:
    explicit IcmpError(const QString &text);
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// One synchronous ICMP echo to a host, with the status numbers the till has always used.
// Datagram ICMP socket where the kernel allows it, else a raw socket (root or CAP_NET_RAW).
class IcmpProbe final
{
public:
    static constexpr int kSuccess = 0;
    static constexpr int kTimedOut = 11010;
    static constexpr int kBadDestination = 11018;
    static constexpr int kReplyRecordSize = 28;
    static constexpr int kBannerSize = 45;

    // What the last echo heard back.
    struct Reply
    {
        std::uint32_t address = 0; // network byte order
        int status = 0;
        int roundTripMs = 0;
        int dataSize = 0;
        int ttl = 0;
    };

    // Never throws: a socket that cannot be opened is reported by setupError() and by echo().
    IcmpProbe();
    ~IcmpProbe();
    IcmpProbe(const IcmpProbe &) = delete;
    IcmpProbe &operator=(const IcmpProbe &) = delete;

    // "Unable to get ping handle" when no ICMP socket could be opened, else empty.
    QString setupError() const { return m_setupError; }
    bool usesRawSocket() const { return m_raw; }

    QString address() const { return m_address; }
    // A different text forgets the earlier resolution; the same text keeps it.
    void setAddress(const QString &address);
    int size = 56;       // bytes of echo data
    int timeout = 4000;  // milliseconds
    int ttl = 64;        // 0..255
    int flags = 0;       // 0..255; 0x02 forbids fragmenting

    std::function<void(const QString &)> onDisplay;
    std::function<void()> onEchoRequest;
    std::function<void(int replies)> onEchoReply;

    // Sends one request and returns the number of replies (0 or 1). Throws IcmpError for a
    // setting out of range (nothing sent, echoError() 0) and when the socket is missing.
    int echo();
    int echoError() const { return m_echoError; }
    const Reply &lastReply() const { return m_reply; }
    QString resolvedHost() const { return m_hostName; }
    QString resolvedAddress() const { return m_dottedAddress; }

    // The request data: spaces, with the banner over its first min(size, 45) bytes.
    static QByteArray payload(int size);

private:
    void resolve();
    int send(const QByteArray &data);
    void display(const QString &text) const;

    int m_socket = -1;
    bool m_raw = false;
    QString m_setupError;
    QString m_address;
    QString m_hostName;
    QString m_dottedAddress;
    std::uint32_t m_resolved = 0xffffffffu;
    bool m_isResolved = false;
    int m_echoError = 0;
    std::uint16_t m_sequence = 0;
    Reply m_reply;
};

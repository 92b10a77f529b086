#pragma once

#include <QString>

class IcmpProbe;

// The network check: one echo to the back-office server's address, no message on any path.
class NetworkCheck final
{
public:
    // The new network status: "网络" when the echo succeeded, "本地" otherwise.
    static QString run(const QString &setupIniPath, IcmpProbe &probe);
};

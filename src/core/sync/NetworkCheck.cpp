#include "NetworkCheck.h"

#include "IcmpProbe.h"
#include "ServerSettings.h"
#include "store/RegisterState.h"

QString NetworkCheck::run(const QString &setupIniPath, IcmpProbe &probe)
{
    try {
        probe.setAddress(ServerSettings::read(setupIniPath).address.trimmed());
        probe.echo();
        return probe.echoError() == IcmpProbe::kSuccess ? RegisterState::onlineStatus()
                                                        : RegisterState::localStatus();
    } catch (const std::exception &) {
        // A setting out of range or a probe without a socket: the till simply stays local.
        return RegisterState::localStatus();
    }
}

/*
 * Sets up a real nginx and a real squid around a simulated online world. startServers() launches
 * nginx first and squid only if that worked, and route() points a permission at the ports of both.
 * nginx is given the port of the world's backend, and squid the user name and password from the
 * world's permission.
 */
#include "interop/realservers.h"

#include <QCryptographicHash>

namespace test {

bool RealServers::startServers(const sim::OnlineWorld &online)
{
    return startNginx(online) && startSquid(online);
}

void RealServers::route(NetworkPermission &permission, sim::OnlineWorld::Security security) const
{
    NetworkPermission &p = permission;
    // One choice sets all ports, so a TLS server always goes with the tunnel port of the proxy and
    // a plain one with its plain port.
    p.urlHttps = p.msgHttps = security == sim::OnlineWorld::Tls;
    p.urlPort = p.msgPort = p.urlHttps ? nginxTlsPort : nginxPlainPort;
    p.proxyPort = p.urlHttps ? squidTunnelPort : squidPlainPort;
}

bool RealServers::startNginx(const sim::OnlineWorld &online)
{
    // The world's own authority issues the certificate, so a client has to trust that authority to
    // accept nginx.
    const sim::Identity identity = online.authority.issue(sim::OnlineWorld::HostName);
    nginx.addFile("identity.pem", identity.certificate.toPem() + identity.key.toPem());
    nginx.configure({{"TLS_PORT", nginxTlsPort},
                     {"PLAIN_PORT", nginxPlainPort},
                     {"SERVICE_PORT", online.backend.port()}});
    return nginx.launch({"-p", ".", "-c", "nginx.conf"}, {nginxTlsPort, nginxPlainPort});
}

bool RealServers::startSquid(const sim::OnlineWorld &online)
{
    const QByteArray user = online.permission.proxyUserName.toUtf8() + ':';
    const QByteArray password = online.permission.proxyPassword.toUtf8();
    const QByteArray hash = QCryptographicHash::hash(password, QCryptographicHash::Md5);
    squid.addProgram("basic_ncsa_auth");
    squid.addFile("passwords", user + hash.toHex() + '\n');
    // Makes the world's host name lead to this machine.
    squid.addFile("hosts", QByteArray("127.0.0.1 ") + sim::OnlineWorld::HostName + '\n');
    // Of the characters in base64 only + is special in a regular expression, and [+] matches it
    // literally: "ab+c" becomes "ab[+]c".
    squid.configure({{"TUNNEL_PORT", squidTunnelPort},
                     {"PLAIN_PORT", squidPlainPort},
                     {"HOST", sim::OnlineWorld::HostName},
                     {"CREDENTIALS", (user + password).toBase64().replace('+', "[+]")}});
    // Its shared memory goes by this name, which no other squid may have.
    const QString name = "interop" + QString::number(squidTunnelPort);
    return squid.launch({"-N", "-d1", "-n", name, "-f", "squid.conf"},
                        {squidTunnelPort, squidPlainPort});
}

} // namespace test

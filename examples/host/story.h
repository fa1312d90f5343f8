#pragma once

#include "narrator.h"

#include <QDir>
#include <QObject>
#include <QSet>

class Downloader;
class Host;

namespace sim {
struct Car;
}

/// Plays the part of the speech dialog: it uses the host's services, and says what came of it.
class Story : public QObject, private Narrator
{
    Q_OBJECT

public:
    /// Create it before the \a host starts. The spoken sentences are kept in \a outputFolder.
    Story(const Host &host, sim::Car &car, const QString &outputFolder);

    /// Stops at the first step that fails, and returns false then.
    bool tell();

private:
    bool identifyCar();
    bool goOnline();
    bool speak();
    bool recognise();
    bool downloadHotlines();
    bool downloadLanguages();
    bool findContact();
    bool findTitle();
    bool findStation();
    bool enterDestination();
    bool storeSetting();

    bool keep(const QString &wavFile, const QString &sentence, int number);
    bool waitForDownload(const Downloader *downloader);

    const Host &m_host;
    sim::Car &m_car;
    const QDir m_outputFolder;
    QSet<const Downloader *> m_downloadsWithFile;
    QSet<const Downloader *> m_finishedDownloads;
};

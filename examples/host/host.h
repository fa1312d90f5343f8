#pragma once

#include "platform/language/language.h"
#include "platform/records/networkpermission.h"
#include "services/servicefactory.h"

#include <QObject>
#include <QVector>

#include <memory>

class AbstractMostController;

/// The registered object of a class, or null.
template<typename Service>
Service *the()
{
    return ServiceFactory::instanceOf<Service>();
}

/// Creates a Service and hands it to the registry, which then owns it. The registry refuses a
/// second object of a class, and a refused object stays its creator's: this one deletes it. Returns
/// the object that the registry holds.
template<typename Service, typename... Arguments>
Service *create(Arguments... arguments)
{
    auto service = std::make_unique<Service>(arguments...);
    ServiceFactory::registerInstance(service.get());
    if (the<Service>() == service.get())
        return service.release();
    return the<Service>();
}

/// What the library needs of the application that it is linked into. Copy this class.
///
/// The services belong to the registry, which deletes them when the process exits. The dialog
/// finds each one with the<Service>().
class Host : public QObject
{
    Q_OBJECT

public:
    /// Creates, registers and connects the services. The speech recogniser will find the online
    /// backend at the local \a recogniserPort. Create one host, after the QCoreApplication.
    explicit Host(quint16 recogniserPort);

    /// Lets the services hear from the car. Connect the dialog to their signals first.
    void start();
    /// Takes the controllers and the DSI clients off the buses, so that the car reaches none of
    /// them and they send nothing more. Persistency and DialogStatusService stay on DSI until they
    /// are deleted. The services stay registered; a stopped host is not started again.
    void stop();

    /// The language that the head unit is set to; Language::Unset until it has told.
    Language language() const { return m_language; }

private:
    void connectPermission();
    void connectToken();
    void connectSpeechProxy(quint16 recogniserPort);
    void connectThirdParty();
    void connectVocabularies();

    void setPermission(const NetworkPermission &permission);
    void setLanguage(Language language);
    void createKeywordsDownloader();
    void updateSpeechProxy();

    QVector<AbstractMostController *> m_controllers;
    NetworkPermission m_permission;
    Language m_language = Language::Unset;
};

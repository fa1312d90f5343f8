#pragma once

#include "platform/language/language.h"
#include "platform/most/abstractmostcontroller.h"
#include "services/export.h"
#include "services/most/streamables/navigationmoststreams.h"

#include <QMutex>

#include <memory>

namespace kiv {
template<typename Controller>
class ArrayWindow;
} // namespace kiv

/// Drives the navigation function block: location inputs and their result list, the lists for the
/// recogniser, and the state of the unit and of its maps.
///
/// A request is answered by the signal of its name that ends in Succeeded or Failed; where that
/// carries a SenderHandle, it is the one that the request returned. What is known of the unit is
/// kept while the block is away.
class KIV_SERVICES_EXPORT NavigationStdController : public AbstractMostController
{
    Q_OBJECT

public:
    /// The lists that are read through an array window.
    enum Function : quint16 { ResultListFunction = 0xCE5 };
    enum LocationInput : quint16 { HmiLocationInput = 10, AnyLocationInput = 11 };

    static constexpr quint8 WindowRows = 10;

    NavigationStdController();
    ~NavigationStdController() override;

    SenderHandle liCreateLocationInput(quint16 locationInputHandle,
                                       const LocationDescription &description);
    SenderHandle liStartLocationInput(quint16 locationInputHandle);
    SenderHandle liNewLocationInput();
    SenderHandle liKillLocationInput(quint16 locationInputHandle);
    SenderHandle liLocationDescriptionSet(quint16 locationInputHandle,
                                          const LocationDescription &description);
    SenderHandle liSelectionCriteria(const LocationDescription &description);

    const LocationInputSummary &locationInputSummary() const { return m_summary; }
    bool isActiveLocationInput(LocationInput kind) const;
    /// The description of the first active input; empty if none is active.
    LocationDescription activeLocationDescription() const;
    /// The country of the first active input that names one; empty if none does.
    QString extractCountry() const;
    /// The country that countryChanged() last announced.
    QString country() const { return m_country; }

    /// Opens the window through which the result list is read. The first list that comes through
    /// it is not published, so open it before setting the description whose results are wanted.
    void initializeArrayWindow();
    /// Closes that window, if it is open.
    void destroyArrayWindow();
    /// The rows as the unit sent them, with those that it adds behind the end of the list. Empty
    /// from the start of a new list until inputResultListChanged().
    const LocationInputResultList &locationInputResultList() const { return m_resultList; }

    SenderHandle sdsGetListInfo(const LocationDescription &description, const QString &first,
                                const QString &second);
    SenderHandle sdsPrepareList(const LocationDescription &description, const QString &list);
    SenderHandle sdsTranslateList(const QString &first, const QString &second, const QString &third,
                                  const QString &fourth);
    SenderHandle sdsReleaseList(const QString &list);
    SenderHandle posPositionDescription();

    /// Sets the language of the map database. One that it does not have is only logged.
    void databaseLanguage(Language language);

    /// The state of operation; like the next two it is 0 until the unit reports it.
    quint8 state() const { return m_state; }
    quint8 databaseStatus() const { return m_databaseStatus; }
    quint8 databaseSource() const { return m_databaseSource; }

public Q_SLOTS:
    /// Sends nothing while a creation for the same function awaits its answer.
    void createArrayWindow(NavigationStdController::Function functionId, quint16 rowId = 0,
                           quint8 count = WindowRows);
    void destroyArrayWindow(quint16 arrayId);
    void moveArrayWindow(quint16 arrayId, quint16 offset);

    void enableNotifications();
    void initializeConnections();
    void updateArrayWindowId(const SenderHandle &handle, quint16 arrayId);
    void clearArrayWindowId(const SenderHandle &handle);
    void updateInputResultListCache(quint16 rowId, quint8 columnId, quint16 size, quint16 position,
                                    const LocationInputResultList &data);
    void updateLocationInputSummary(quint16 position, const LocationInputSummary &summary);
    void updateStateOfOperation(quint8 operationState);
    void updateDatabaseStatus(quint8 status, quint8 source);
    void updateDbuDatabaseVersionResult(quint16 tag, quint8 posY,
                                        const DatabaseVersionResultList &data);

Q_SIGNALS:
    /// The driver has begun to enter a location on the head unit's own screen.
    void hmiLocationInputActivated();
    void countryChanged();
    void inputResultListChanged();
    void stateChanged(quint8 state);
    void databaseStatusUpdated(quint8 status, quint8 source);
    /// These two alternate, beginning with the start.
    void mapDatabaseUpdateStarted();
    void mapDatabaseUpdateFinished();

    // From the bus: each signature is the layout of a payload.

    void liCreateLocationInputSucceeded(const SenderHandle &senderHandle,
                                        quint16 locationInputHandle);
    void liCreateLocationInputFailed(const SenderHandle &senderHandle, quint8 errorCode,
                                     const QByteArray &errorInfo);
    void liStartLocationInputSucceeded(const SenderHandle &senderHandle);
    void liStartLocationInputFailed(const SenderHandle &senderHandle, quint8 errorCode,
                                    const QByteArray &errorInfo);
    void liNewLocationInputSucceeded(const SenderHandle &senderHandle, quint16 locationInputHandle);
    void liNewLocationInputFailed(const SenderHandle &senderHandle, quint8 errorCode,
                                  const QByteArray &errorInfo);
    void liKillLocationInputSucceeded(const SenderHandle &senderHandle,
                                      quint16 locationInputHandle);
    void liKillLocationInputFailed(const SenderHandle &senderHandle, quint8 errorCode,
                                   const QByteArray &errorInfo);
    void liLocationDescriptionSetSucceeded(const SenderHandle &senderHandle);
    void liLocationDescriptionSetFailed(const SenderHandle &senderHandle, quint8 errorCode,
                                        const QByteArray &errorInfo);
    void liSelectionCriteriaSucceeded(const SenderHandle &senderHandle, quint32 size,
                                      const QList<quint32> &selectionCriteriaList);
    /// Has no error code of its own: \a errorInfo is all that follows the handle.
    void liSelectionCriteriaFailed(const SenderHandle &senderHandle, const QByteArray &errorInfo);
    void locationInputSummaryChanged(quint16 position, const LocationInputSummary &summary);
    void locationInputSummaryFailed(quint8 errorCode, const QByteArray &errorInfo);

    void createArrayWindowSucceeded(const SenderHandle &senderHandle, quint16 arrayId);
    void createArrayWindowFailed(const SenderHandle &senderHandle, quint8 errorCode,
                                 const QByteArray &errorInfo);
    void destroyArrayWindowSucceeded(const SenderHandle &senderHandle);
    void destroyArrayWindowFailed(const SenderHandle &senderHandle, quint8 errorCode,
                                  const QByteArray &errorInfo);
    void locationInputResultListChanged(quint16 rowId, quint8 columnId, quint16 size,
                                        quint16 position, const LocationInputResultList &data);

    void sdsGetListInfoSucceeded(const QString &infoList);
    void sdsGetListInfoFailed(quint8 errorCode, const QByteArray &errorInfo);
    void sdsPrepareListSucceeded(const QString &path);
    void sdsPrepareListFailed(quint8 errorCode, const QByteArray &errorInfo);
    void sdsTranslateListSucceeded(const QString &outputList);
    void sdsTranslateListFailed(quint8 errorCode, const QByteArray &errorInfo);
    void sdsReleaseListSucceeded();
    void sdsReleaseListFailed(quint8 errorCode, const QByteArray &errorInfo);
    void posPositionDescriptionSucceeded(const SenderHandle &senderHandle,
                                         const LocationDescription &locationDescription);
    void posPositionDescriptionFailed(const SenderHandle &senderHandle, quint8 errorCode,
                                      const QByteArray &errorInfo);
    void databaseLanguageSucceeded(quint8, quint8, quint16, quint8);
    void databaseLanguageFailed(quint8 errorCode, const QByteArray &errorInfo);

    void stateOfOperationChanged(quint8 state);
    void databaseStatusChanged(quint8 status, quint8 source);
    void dbuDatabaseVersionResultChanged(quint16 tag, quint8 posY,
                                         const DatabaseVersionResultList &data);

private Q_SLOTS:
    void forgetWindowCreation(const SenderHandle &handle);
    void forgetWindowCalls();

private:
    using Window = kiv::ArrayWindow<NavigationStdController>;
    friend Window;

    void addFunctions();

    QString m_country;
    bool m_hmiLocationInputActive = false;
    bool m_resultListPrimed = false;
    bool m_mapUpdateRunning = false;
    LocationInputSummary m_summary;
    const std::unique_ptr<Window> m_window;
    LocationInputResultList m_resultList;
    LocationInputResultList m_collectedResults; ///< The rows since the window's position 0.
    quint8 m_databaseStatus = 0;
    quint8 m_databaseSource = 0;
    quint8 m_state = 0;
    QMutex m_windowMutex; ///< Held while a window creation is started or ended.
};

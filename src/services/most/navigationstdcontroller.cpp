#include "services/most/navigationstdcontroller.h"

#include "platform/io/log.h"
#include "services/most/private/arraywindow_p.h"
#include "services/most/streamables/recordstreams_p.h"
#include "services/nametable.h"

#include <algorithm>

namespace {

constexpr MostBlock Block = {0x52, 0};

enum FunctionId : quint16 {
    StateOfOperationProperty = 0x23C,
    SelectionCriteriaMethod = 0x251,
    DatabaseLanguageMethod = 0x433,
    PositionDescriptionMethod = 0x444,
    NewInputMethod = 0xC00,
    KillInputMethod = 0xC01,
    DatabaseStatusProperty = 0xC31,
    DatabaseVersionProperty = 0xC85,
    CreateInputMethod = 0xCE3,
    SetDescriptionMethod = 0xCE4,
    InputSummaryProperty = 0xCEC,
    StartInputMethod = 0xCEE,
    GetListInfoMethod = 0xD00,
    PrepareListMethod = 0xD01,
    ReleaseListMethod = 0xD02,
    TranslateListMethod = 0xD03,
};

/// An ISO 3166 code in five bits a letter, with A as 1.
constexpr quint16 packedCountry(const char (&code)[4])
{
    return quint16((code[0] - 'A' + 1) << 10 | (code[1] - 'A' + 1) << 5 | (code[2] - 'A' + 1));
}

constexpr quint16 AnyCountry = 0;
constexpr quint16 ChineseVariant = 2;

// The unit knows Chinese as "ch", not by its ISO code.
constexpr struct
{
    Language language;
    quint8 firstLetter;
    quint8 secondLetter;
    quint16 countryCode;
} DatabaseLanguages[] = {
    {Language::German, 'd', 'e', AnyCountry},
    {Language::BritishEnglish, 'e', 'n', packedCountry("GBR")},
    {Language::AmericanEnglish, 'e', 'n', packedCountry("USA")},
    {Language::SimplifiedChinese, 'c', 'h', ChineseVariant},
    {Language::Cantonese, 'c', 'h', ChineseVariant},
    {Language::TraditionalChinese, 'c', 'h', ChineseVariant},
    {Language::Japanese, 'j', 'a', AnyCountry},
};

QString stateLabel(quint8 state)
{
    static const std::unordered_map<quint8, QString> labels = {
        {1, "Down"},
        {2, "Fully operable"},
        {3, "Fatal error"},
        {4, "Software load"},
        {5, "Diagnosis mode"},
        {7, "Map ready"},
        {9, "No map data on storage medium"},
        {10, "Temporarily no map data available"},
        {11, "No database over temperature"},
        {12, "No database under temperature"},
        {13, "No database low air presure"},
    };
    return kiv::value(labels, state, QString::number(state));
}

bool isUpdatingMap(const DatabaseVersionResult &entry)
{
    return entry.recordId != DatabaseVersionResult::EmptyEntry
           && entry.updateState == DatabaseVersionResult::Updating
           && entry.kind != DatabaseVersionResult::NotAMap;
}

bool isIdle(const DatabaseVersionResult &entry)
{
    return entry.recordId != DatabaseVersionResult::EmptyEntry
           && entry.updateState == DatabaseVersionResult::Idle;
}

void registerTypes()
{
    kiv::registerMostType<LocationDescriptor>("LocationDescriptor");
    kiv::registerMostList<LocationDescription>("LocationDescription");
    kiv::registerMostList<LocationInputSummary>("LocationInputSummary");
    kiv::registerMostList<LocationInputResultList>("LocationInputResultList");
    kiv::registerMostList<QList<quint32>>("QList<quint32>");
    kiv::registerMostList<DatabaseVersionResultList>("DatabaseVersionResultList");
}

} // namespace

NavigationStdController::NavigationStdController()
    : AbstractMostController(Block.fblockId, Block.instanceId, false, 0, 0)
    , m_window(std::make_unique<Window>(*this, ResultListFunction, "locationInputResultList"))
{
    addFunctions();
    registerTypes();

    connect(this, SIGNAL(connected(quint16)), SLOT(enableNotifications()));
    connect(this, SIGNAL(connected(quint16)), SLOT(initializeConnections()));
    connect(this, SIGNAL(disconnected()), SLOT(forgetWindowCalls()));
    connect(this, SIGNAL(createArrayWindowSucceeded(SenderHandle,quint16)),
                         SLOT(updateArrayWindowId(SenderHandle,quint16)));
    connect(this, SIGNAL(createArrayWindowFailed(SenderHandle,quint8,QByteArray)),
                         SLOT(forgetWindowCreation(SenderHandle)));
    connect(this, SIGNAL(destroyArrayWindowSucceeded(SenderHandle)),
                         SLOT(clearArrayWindowId(SenderHandle)));
    connect(this, SIGNAL(locationInputResultListChanged(quint16,quint8,quint16,quint16,LocationInputResultList)),
                         SLOT(updateInputResultListCache(quint16,quint8,quint16,quint16,LocationInputResultList)));
}

NavigationStdController::~NavigationStdController() = default;

void NavigationStdController::addFunctions()
{
    addMostMethod(GetListInfoMethod, "sdsGetListInfo");
    addMostMethod(PrepareListMethod, "sdsPrepareList");
    addMostMethod(TranslateListMethod, "sdsTranslateList");
    addMostMethod(ReleaseListMethod, "sdsReleaseList");
    addMostMethod(DatabaseLanguageMethod, "databaseLanguage");

    addMostAckMethod(SelectionCriteriaMethod, "liSelectionCriteria");
    addMostAckMethod(CreateInputMethod, "liCreateLocationInput");
    addMostAckMethod(StartInputMethod, "liStartLocationInput");
    addMostAckMethod(NewInputMethod, "liNewLocationInput");
    addMostAckMethod(KillInputMethod, "liKillLocationInput");
    addMostAckMethod(SetDescriptionMethod, "liLocationDescriptionSet");
    addMostAckMethod(PositionDescriptionMethod, "posPositionDescription");

    addMostProperty(InputSummaryProperty, "locationInputSummary");
    addMostProperty(StateOfOperationProperty, "stateOfOperation");
    addMostProperty(DatabaseStatusProperty, "databaseStatus");
    addMostProperty(DatabaseVersionProperty, "dbuDatabaseVersionResult");
}

void NavigationStdController::enableNotifications()
{
    // The unit sends the two database properties unasked.
    setNotificationEnabled(InputSummaryProperty, true);
    setNotificationEnabled(StateOfOperationProperty, true);
}

void NavigationStdController::initializeConnections()
{
    connect(this, SIGNAL(locationInputSummaryChanged(quint16,LocationInputSummary)),
                         SLOT(updateLocationInputSummary(quint16,LocationInputSummary)),
                              Qt::UniqueConnection);
    connect(this, SIGNAL(stateOfOperationChanged(quint8)), SLOT(updateStateOfOperation(quint8)),
                                                                Qt::UniqueConnection);
    connect(this, SIGNAL(databaseStatusChanged(quint8,quint8)),
                         SLOT(updateDatabaseStatus(quint8,quint8)), Qt::UniqueConnection);
    connect(this,
            SIGNAL(dbuDatabaseVersionResultChanged(quint16,quint8,DatabaseVersionResultList)),
                   SLOT(updateDbuDatabaseVersionResult(quint16,quint8,DatabaseVersionResultList)),
                        Qt::UniqueConnection);
}

// Location inputs

SenderHandle NavigationStdController::liCreateLocationInput(quint16 locationInputHandle,
                                                            const LocationDescription &description)
{
    return methodStartResult(CreateInputMethod, Q_ARG(quint16, locationInputHandle),
                             Q_ARG(LocationDescription, description));
}

SenderHandle NavigationStdController::liStartLocationInput(quint16 locationInputHandle)
{
    return methodStartResult(StartInputMethod, Q_ARG(quint16, locationInputHandle));
}

SenderHandle NavigationStdController::liNewLocationInput()
{
    return methodStartResult(NewInputMethod);
}

SenderHandle NavigationStdController::liKillLocationInput(quint16 locationInputHandle)
{
    return methodStartResult(KillInputMethod, Q_ARG(quint16, locationInputHandle));
}

SenderHandle
NavigationStdController::liLocationDescriptionSet(quint16 locationInputHandle,
                                                  const LocationDescription &description)
{
    return methodStartResult(SetDescriptionMethod, Q_ARG(quint16, locationInputHandle),
                             Q_ARG(LocationDescription, description));
}

SenderHandle NavigationStdController::liSelectionCriteria(const LocationDescription &description)
{
    return methodStartResult(SelectionCriteriaMethod, Q_ARG(LocationDescription, description));
}

bool NavigationStdController::isActiveLocationInput(LocationInput kind) const
{
    return std::any_of(m_summary.cbegin(), m_summary.cend(), [kind](const auto &item) {
        return item.active && (kind == AnyLocationInput || item.locationInput == kind);
    });
}

LocationDescription NavigationStdController::activeLocationDescription() const
{
    for (const LocationInputSummaryItem &item : m_summary) {
        if (item.active)
            return item.locationDescription;
    }
    return {};
}

QString NavigationStdController::extractCountry() const
{
    for (const LocationInputSummaryItem &item : m_summary) {
        if (!item.active)
            continue;
        for (const LocationDescriptor &descriptor : item.locationDescription) {
            if (descriptor.selectionCriterionType == LocationDescriptor::Country)
                return QString::fromUtf8(descriptor.textBytes());
        }
    }
    return {};
}

void NavigationStdController::updateLocationInputSummary(quint16,
                                                         const LocationInputSummary &summary)
{
    if (summary == m_summary)
        return;
    m_summary = summary;

    const bool active = isActiveLocationInput(HmiLocationInput);
    const bool wasActive = std::exchange(m_hmiLocationInputActive, active);
    if (active && !wasActive)
        emit hmiLocationInputActivated();

    if (const QString country = extractCountry(); country != m_country) {
        m_country = country;
        emit countryChanged();
    }
}

// The result window

void NavigationStdController::initializeArrayWindow()
{
    createArrayWindow(ResultListFunction);
}

void NavigationStdController::createArrayWindow(Function functionId, quint16 rowId, quint8 count)
{
    const auto pendingBefore = m_window->pendingCreations();
    kivDebug() << functionId << pendingBefore;
    const QMutexLocker locker(&m_windowMutex);
    if (m_window->isBeingCreated(functionId))
        return;

    m_resultListPrimed = false;
    const SenderHandle handle = m_window->create(functionId, rowId, count);
    kivDebug() << handle << pendingBefore;
    kivDebug() << m_window->pendingCreations();
}

void NavigationStdController::updateArrayWindowId(const SenderHandle &handle, quint16 arrayId)
{
    const auto pendingBefore = m_window->pendingCreations();
    kivDebug() << handle << arrayId << pendingBefore;
    const QMutexLocker locker(&m_windowMutex);

    const quint16 functionId = m_window->takeCreation(handle);
    if (m_window->open(functionId, arrayId, Q_FUNC_INFO) == Window::OtherFunction)
        kivWarning() << "Unknown SenderHandle received:" << handle << ", arrayId =" << arrayId;
    kivDebug() << functionId << pendingBefore;
    kivDebug() << m_window->pendingCreations();
}

void NavigationStdController::forgetWindowCreation(const SenderHandle &handle)
{
    const QMutexLocker locker(&m_windowMutex);
    m_window->takeCreation(handle);
}

void NavigationStdController::forgetWindowCalls()
{
    const QMutexLocker locker(&m_windowMutex);
    m_window->forgetPendingCalls();
}

void NavigationStdController::moveArrayWindow(quint16 arrayId, quint16 offset)
{
    m_window->move(arrayId, offset);
}

void NavigationStdController::destroyArrayWindow()
{
    if (m_window->isOpen())
        destroyArrayWindow(m_window->arrayId());
}

void NavigationStdController::destroyArrayWindow(quint16 arrayId)
{
    m_resultListPrimed = false;
    m_window->destroy(arrayId);
}

void NavigationStdController::clearArrayWindowId(const SenderHandle &handle)
{
    const quint16 arrayId = m_window->takeDestruction(handle);
    if (!m_window->close(arrayId))
        kivWarning() << "Unknown SenderHandle received:" << handle << ", arrayId =" << arrayId;
}

void NavigationStdController::updateInputResultListCache(quint16, quint8, quint16 size,
                                                         quint16 position,
                                                         const LocationInputResultList &data)
{
    if (position == 0) {
        m_collectedResults.clear();
        m_resultList.clear();
    }
    m_collectedResults += data;

    if (m_collectedResults.size() <= size) {
        moveArrayWindow(m_window->arrayId(), WindowRows);
    } else if (m_resultListPrimed) {
        m_resultList = m_collectedResults;
        emit inputResultListChanged();
    } else {
        // A new window first shows the list as it stood before, which the host did not ask for.
        m_resultListPrimed = true;
    }
}

// Speech lists and the position

SenderHandle NavigationStdController::sdsGetListInfo(const LocationDescription &description,
                                                     const QString &first, const QString &second)
{
    return methodStartResult(GetListInfoMethod, Q_ARG(LocationDescription, description),
                             Q_ARG(QString, first), Q_ARG(QString, second));
}

SenderHandle NavigationStdController::sdsPrepareList(const LocationDescription &description,
                                                     const QString &list)
{
    return methodStartResult(PrepareListMethod, Q_ARG(LocationDescription, description),
                             Q_ARG(QString, list));
}

SenderHandle NavigationStdController::sdsTranslateList(const QString &first, const QString &second,
                                                       const QString &third, const QString &fourth)
{
    return methodStartResult(TranslateListMethod, Q_ARG(QString, first), Q_ARG(QString, second),
                             Q_ARG(QString, third), Q_ARG(QString, fourth));
}

SenderHandle NavigationStdController::sdsReleaseList(const QString &list)
{
    return methodStartResult(ReleaseListMethod, Q_ARG(QString, list));
}

SenderHandle NavigationStdController::posPositionDescription()
{
    kivDebug();
    return methodStartResult(PositionDescriptionMethod);
}

// The unit and its maps

void NavigationStdController::databaseLanguage(Language language)
{
    for (const auto &entry : DatabaseLanguages) {
        if (entry.language == language) {
            setMostProperty(DatabaseLanguageMethod, Q_ARG(quint8, entry.firstLetter),
                            Q_ARG(quint8, entry.secondLetter), Q_ARG(quint16, entry.countryCode));
            return;
        }
    }
    kivWarning() << "This language is not supported" << language;
}

void NavigationStdController::updateStateOfOperation(quint8 operationState)
{
    kivDebug() << stateLabel(operationState);
    if (operationState == m_state)
        return;

    m_state = operationState;
    emit stateChanged(operationState);
}

void NavigationStdController::updateDatabaseStatus(quint8 status, quint8 source)
{
    kivDebug() << status << source;
    if (status == m_databaseStatus && source == m_databaseSource)
        return;

    m_databaseStatus = status;
    m_databaseSource = source;
    emit databaseStatusUpdated(status, source);
}

void NavigationStdController::updateDbuDatabaseVersionResult(quint16 tag, quint8 posY,
                                                             const DatabaseVersionResultList &data)
{
    kivDebug() << tag << posY << m_mapUpdateRunning;
    kivDebug() << data;

    if (!m_mapUpdateRunning && std::any_of(data.cbegin(), data.cend(), isUpdatingMap)) {
        kivDebug() << "Map update started";
        m_mapUpdateRunning = true;
        emit mapDatabaseUpdateStarted();
    } else if (m_mapUpdateRunning && std::any_of(data.cbegin(), data.cend(), isIdle)) {
        kivDebug() << "Map update finished";
        m_mapUpdateRunning = false;
        emit mapDatabaseUpdateFinished();
    }
}

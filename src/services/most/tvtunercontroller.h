#pragma once

#include "platform/most/abstractmostcontroller.h"
#include "services/export.h"
#include "services/metatype.h"

#include <memory>

namespace kiv {
template<typename Controller>
class ArrayWindow;
} // namespace kiv

/// Reads the TV tuner's programme list, ten rows at a time, whenever the block is connected.
class KIV_SERVICES_EXPORT TvTunerController : public AbstractMostController
{
    Q_OBJECT

public:
    /// The lists that are read through an array window.
    enum Functions : quint16 { TvBrowserList = 0xC50 };

    static constexpr quint8 WindowRows = 10;

    /// One row of the list. Its stream operators and its printer are in tvmoststreams.h.
    struct TvProgram
    {
        quint16 tag = 0;
        QString programName;
        quint16 pid = 0; ///< 0xFFFF in a row that holds no programme.
        quint8 channelNumber = 0;
        bool selected = false;
        QString epgEventName;
        quint8 startTimeHour = 0;
        quint8 startTimeMin = 0;
        quint8 stopTimeHour = 0;
        quint8 stopTimeMin = 0;
        quint8 referenceTimeHour = 0;
        quint8 referenceTimeMin = 0;
        quint8 referenceTimeSec = 0;
        quint8 tvSource = 0;
        quint8 multiview = 0;
        quint8 tuneStatus = 0; ///< A set of bits.

        KIV_RECORD(TvProgram, tag, programName, pid, channelNumber, selected, epgEventName,
                   startTimeHour, startTimeMin, stopTimeHour, stopTimeMin, referenceTimeHour,
                   referenceTimeMin, referenceTimeSec, tvSource, multiview, tuneStatus)
    };

    TvTunerController();
    ~TvTunerController() override;

    /// The name of each programme by its id, from the last complete pass over the list. It is
    /// kept while the block is away.
    QHash<quint16, QString> tvPrograms() const { return m_publishedPrograms; }

public Q_SLOTS:
    void initializeArrayWindows();
    /// Sends nothing while a creation for the same function awaits its answer.
    void createArrayWindow(TvTunerController::Functions functionId, quint16 rowId = 0,
                           quint8 count = WindowRows);
    void updateArrayWindowId(const SenderHandle &handle, quint16 arrayId);
    void moveArrayWindow(quint16 arrayId, quint16 offset);
    void destroyArrayWindows();
    void destroyArrayWindow(quint16 arrayId);
    void clearArrayWindowId(const SenderHandle &handle);
    void updateTvBrowserListCache(quint16 rowId, quint8 columnId, quint16 size, quint16 position,
                                  const QList<TvTunerController::TvProgram> &tvPrograms);

Q_SIGNALS:
    /// tvPrograms() has changed.
    void tvProgramsCacheChanged();

    // From the bus: each signature is the layout of a payload.

    void createArrayWindowSucceeded(const SenderHandle &senderHandle, quint16 arrayId);
    void createArrayWindowFailed(const SenderHandle &senderHandle, quint8 errorCode,
                                 const QByteArray &errorInfo);
    void destroyArrayWindowSucceeded(const SenderHandle &senderHandle);
    void destroyArrayWindowFailed(const SenderHandle &senderHandle, quint8 errorCode,
                                  const QByteArray &errorInfo);
    /// \a size counts the rows of the whole list; \a position is that of the first row in view.
    void tvBrowserListChanged(quint16 rowId, quint8 columnId, quint16 size, quint16 position,
                              const QList<TvTunerController::TvProgram> &tvPrograms);

private Q_SLOTS:
    void forgetWindowCreation(const SenderHandle &handle);
    void forgetWindowCalls();

private:
    using Window = kiv::ArrayWindow<TvTunerController>;
    friend Window;

    QHash<quint16, QString> m_collectedPrograms; ///< Of the pass under way.
    QHash<quint16, QString> m_publishedPrograms;
    const std::unique_ptr<Window> m_window;
};

KIV_DECLARE_METATYPE(TvTunerController::TvProgram)

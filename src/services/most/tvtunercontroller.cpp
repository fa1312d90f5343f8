#include "services/most/tvtunercontroller.h"

#include "platform/io/log.h"
#include "services/most/private/arraywindow_p.h"
#include "services/most/streamables/recordstreams_p.h"
#include "services/most/streamables/tvmoststreams.h"

namespace {

constexpr MostBlock Block = {0x42, 1};

constexpr quint16 NoProgram = 0xFFFF;

} // namespace

TvTunerController::TvTunerController()
    : AbstractMostController(Block.fblockId, Block.instanceId, false, 0, 0)
    , m_window(std::make_unique<Window>(*this, TvBrowserList, "TvBrowserList"))
{
    kiv::registerMostRecord<TvProgram>("TvTunerController::TvProgram");

    connect(this, SIGNAL(connected(quint16)), SLOT(initializeArrayWindows()));
    connect(this, SIGNAL(createArrayWindowSucceeded(SenderHandle,quint16)),
                         SLOT(updateArrayWindowId(SenderHandle,quint16)));
    connect(this, SIGNAL(createArrayWindowFailed(SenderHandle,quint8,QByteArray)),
                         SLOT(forgetWindowCreation(SenderHandle)));
    connect(this, SIGNAL(destroyArrayWindowSucceeded(SenderHandle)),
                         SLOT(clearArrayWindowId(SenderHandle)));
    connect(this, SIGNAL(tvBrowserListChanged(quint16,quint8,quint16,quint16,QList<TvTunerController::TvProgram>)),
                         SLOT(updateTvBrowserListCache(quint16,quint8,quint16,quint16,QList<TvTunerController::TvProgram>)));
    connect(this, SIGNAL(aboutToDisconnect()), SLOT(destroyArrayWindows()));
    connect(this, SIGNAL(disconnected()), SLOT(forgetWindowCalls()));
}

TvTunerController::~TvTunerController() = default;

void TvTunerController::initializeArrayWindows()
{
    createArrayWindow(TvBrowserList);
}

void TvTunerController::createArrayWindow(Functions functionId, quint16 rowId, quint8 count)
{
    if (!m_window->isBeingCreated(functionId))
        m_window->create(functionId, rowId, count);
}

void TvTunerController::updateArrayWindowId(const SenderHandle &handle, quint16 arrayId)
{
    if (m_window->open(m_window->takeCreation(handle), arrayId, Q_FUNC_INFO)
        == Window::OtherFunction)
        kivWarning() << "Unknown callId handle received:" << arrayId;
}

void TvTunerController::forgetWindowCreation(const SenderHandle &handle)
{
    m_window->takeCreation(handle);
}

void TvTunerController::forgetWindowCalls()
{
    m_window->forgetPendingCalls();
}

void TvTunerController::moveArrayWindow(quint16 arrayId, quint16 offset)
{
    m_window->move(arrayId, offset);
}

void TvTunerController::destroyArrayWindows()
{
    if (m_window->isOpen())
        destroyArrayWindow(m_window->arrayId());
}

void TvTunerController::destroyArrayWindow(quint16 arrayId)
{
    m_window->destroy(arrayId);
}

void TvTunerController::clearArrayWindowId(const SenderHandle &handle)
{
    const quint16 arrayId = m_window->takeDestruction(handle);
    if (!m_window->close(arrayId))
        kivWarning() << "Unknown callId handle received:" << arrayId;
}

void TvTunerController::updateTvBrowserListCache(quint16, quint8, quint16 size, quint16 position,
                                                 const QList<TvProgram> &tvPrograms)
{
    // A pass that was broken off must not leave its programmes to the next.
    if (position == 0)
        m_collectedPrograms.clear();

    for (const TvProgram &program : tvPrograms) {
        if (program.pid != NoProgram)
            m_collectedPrograms.insert(program.pid, program.programName);
    }
    if (quint16(position + tvPrograms.size()) < size) {
        moveArrayWindow(m_window->arrayId(), WindowRows);
        return;
    }

    const auto programs = std::exchange(m_collectedPrograms, {});
    if (programs != m_publishedPrograms) {
        m_publishedPrograms = programs;
        emit tvProgramsCacheChanged();
    }
}

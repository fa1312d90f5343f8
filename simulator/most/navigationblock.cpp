#include "simulator/most/navigationblock.h"

namespace sim {

namespace {

enum FunctionId : quint16 {
    CreateWindowMethod = 0x090,
    DestroyWindowMethod = 0x091,
    MoveWindowMethod = 0x092,
    StateOfOperationProperty = 0x23C,
    NewInputMethod = 0xC00,
    KillInputMethod = 0xC01,
    CreateInputMethod = 0xCE3,
    SetDescriptionMethod = 0xCE4,
    ResultList = 0xCE5,
    InputSummaryProperty = 0xCEC,
    StartInputMethod = 0xCEE,
    WindowProperty = 0xF00,
};

enum ErrorCode : quint8 { FunctionNotAvailable = 0x03, ParameterWrong = 0x06 };

constexpr quint8 FullyOperable = 2;
constexpr quint8 TextType = 1;
constexpr quint16 EndRowId = 0xFFFF;
constexpr quint32 NoElements = 0;

QByteArray resultRow(quint16 id, const QByteArray &description)
{
    constexpr quint8 Source = 0;
    constexpr quint16 Entries = 1;
    return mostPayload(id, quint16(NavigationBlock::Town), Source, Entries, id) + description;
}

QByteArray townDescription(const QString &town)
{
    return mostPayload(quint32(1), quint16(NavigationBlock::Town), TextType, town);
}

} // namespace

NavigationBlock::NavigationBlock(MostBus &bus)
    : FunctionBlock(bus, {0x52, 0})
{
    setProperty(StateOfOperationProperty, mostPayload(FullyOperable));
    updateSummary();
}

void NavigationBlock::setTowns(const QStringList &towns)
{
    m_towns = towns;
    rewindWindow();
}

void NavigationBlock::handleCall(Call &call)
{
    switch (call.functionId) {
    case NewInputMethod:
    case CreateInputMethod:
        return createInput(call);
    case StartInputMethod:
    case SetDescriptionMethod:
    case KillInputMethod:
        return handleInputCall(call);
    case CreateWindowMethod:
        return createWindow(call);
    case MoveWindowMethod:
    case DestroyWindowMethod:
        return handleWindowCall(call);
    default:
        return fail(call, FunctionNotAvailable);
    }
}

void NavigationBlock::createInput(Call &call)
{
    // A new input is one that is created with a handle of the unit's choice and no description.
    if (call.functionId == NewInputMethod)
        call.arguments = MostDataStream(mostPayload(quint16(1), NoElements));

    quint16 handle = 0;
    call.arguments >> handle;
    if (!takeDescription(call.arguments))
        return fail(call, ParameterWrong);

    m_inputHandle = handle;
    m_inputActive = false;
    succeed(call, mostPayload(handle));
    updateSummary();
    rewindWindow();
}

void NavigationBlock::handleInputCall(Call &call)
{
    quint16 handle = 0;
    call.arguments >> handle;
    if (handle != m_inputHandle)
        return fail(call, ParameterWrong);

    if (call.functionId == StartInputMethod) {
        m_inputActive = true;
        succeed(call);
    } else if (call.functionId == KillInputMethod) {
        m_inputHandle.reset();
        succeed(call, mostPayload(handle));
    } else if (takeDescription(call.arguments)) {
        succeed(call);
        rewindWindow();
    } else {
        return fail(call, ParameterWrong);
    }
    updateSummary();
}

void NavigationBlock::createWindow(Call &call)
{
    quint16 list = 0;
    quint16 firstRow = 0;
    quint8 rows = 0;
    call.arguments >> list >> firstRow >> rows;
    if (list != ResultList)
        return fail(call, ParameterWrong);

    m_window = {firstRow, rows};
    succeed(call, mostPayload(quint16(WindowProperty)));
    sendWindow();
}

void NavigationBlock::handleWindowCall(Call &call)
{
    quint16 arrayId = 0;
    call.arguments >> arrayId;
    if (!m_window || arrayId != WindowProperty)
        return fail(call, ParameterWrong);

    if (call.functionId == DestroyWindowMethod) {
        m_window.reset();
        return succeed(call);
    }

    quint8 direction = 0;
    quint16 offset = 0;
    call.arguments >> direction >> offset;
    m_window->position += offset;
    sendWindow();
}

bool NavigationBlock::takeDescription(MostDataStream &arguments)
{
    MostDataStream description(arguments.readAll());
    QString town;
    quint32 count = 0;
    for (description >> count; count > 0; --count) {
        quint16 criterion = 0;
        quint8 type = 0;
        QString text;
        description >> criterion >> type >> text;
        if (type != TextType)
            return false;
        if (criterion == Town)
            town = text;
    }
    if (description.status() == MostDataStream::ReadPastEnd)
        return false;

    m_description = description.data();
    m_enteredTown = town;
    return true;
}

void NavigationBlock::updateSummary()
{
    constexpr quint16 WholeList = 0;
    constexpr quint16 SpeechInput = 1;
    constexpr quint8 Status = 0;

    QByteArray summary = mostPayload(WholeList);
    if (m_inputHandle) {
        summary +=
            mostPayload(*m_inputHandle, SpeechInput, quint8(m_inputActive), Status, NoElements);
        summary += m_description;
    }
    setProperty(InputSummaryProperty, summary);
}

void NavigationBlock::rewindWindow()
{
    if (!m_window)
        return;
    m_window->position = 0;
    sendWindow();
}

void NavigationBlock::sendWindow()
{
    QByteArrayList rows;
    for (const QString &town : qAsConst(m_towns)) {
        if (town.startsWith(m_enteredTown, Qt::CaseInsensitive))
            rows.append(resultRow(quint16(rows.size() + 1), townDescription(town)));
    }
    const auto size = quint16(rows.size());
    rows.append(resultRow(EndRowId, mostPayload(NoElements)));

    // The window does not leave the list: a client that moves it on and on gets no more answers.
    const QByteArrayList inView = rows.mid(m_window->position, m_window->rows);
    if (inView.isEmpty())
        return;

    constexpr quint16 AllRows = 0;
    constexpr quint8 AllColumns = 0;
    send(WindowProperty, Most::Status,
         mostPayload(AllRows, AllColumns, size, quint16(m_window->position)) + inView.join());
}

} // namespace sim

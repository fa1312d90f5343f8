#include "platform/most/mostdatastream.h"

#include "platform/io/log.h"
#include "platform/most/mostbytestream.h"
#include "platform/most/senderhandle.h"

#include <QBitArray>
#include <QMutex>
#include <QTextCodec>
#include <QtEndian>

namespace {

enum Coding : quint8 { Utf16 = 0x00, Latin9 = 0x01, Utf8 = 0x02 };

template<typename T>
MostDataStream &writeNumber(MostDataStream &stream, T value)
{
    char bytes[sizeof(T)];
    qToBigEndian(value, bytes);
    stream.writeRawData(bytes, sizeof(T));
    return stream;
}

template<typename T>
MostDataStream &readNumber(MostDataStream &stream, T &value)
{
    const QByteArray bytes = stream.readRawData(sizeof(T));
    value = bytes.isEmpty() ? T(0) : qFromBigEndian<T>(bytes.constData());
    return stream;
}

QString readUtf16(MostDataStream &stream)
{
    QString text;
    quint16 unit = 0;
    for (stream >> unit; unit != 0; stream >> unit)
        text += QChar(unit);
    return stream.status() == MostDataStream::ReadPastEnd ? QString() : text;
}

// The built-in argument types that have no operator of their own on the stream.

void readBool(MostDataStream &stream, void *value)
{
    quint8 byte = 0;
    stream >> byte;
    *static_cast<bool *>(value) = byte != 0;
}

void writeBool(MostDataStream &stream, const void *value)
{
    stream << quint8(*static_cast<const bool *>(value));
}

void readHandle(MostDataStream &stream, void *value)
{
    quint16 number = 0;
    stream >> number;
    *static_cast<SenderHandle *>(value) = SenderHandle(number);
}

void writeHandle(MostDataStream &stream, const void *value)
{
    stream << static_cast<const SenderHandle *>(value)->value();
}

void readRest(MostDataStream &stream, void *value)
{
    *static_cast<QByteArray *>(value) = stream.readAll();
}

void writeRest(MostDataStream &stream, const void *value)
{
    stream.writeAll(*static_cast<const QByteArray *>(value));
}

struct Operators
{
    MostDataStream::ReadFunction read = nullptr;
    MostDataStream::WriteFunction write = nullptr;
    bool isList = false;
};

template<typename T>
std::pair<int, Operators> builtIn(Operators operators = {MostDataStreamHelper<T>::Read,
                                                         MostDataStreamHelper<T>::Write, false})
{
    return {qMetaTypeId<T>(), operators};
}

QBasicMutex operatorsMutex;
bool operatorsDestroyed = false;

class OperatorTable : public QHash<int, Operators>
{
public:
    OperatorTable()
        : QHash{
            builtIn<quint8>(),
            builtIn<quint16>(),
            builtIn<quint32>(),
            builtIn<quint64>(),
            builtIn<QString>(),
            builtIn<MostShortByteStream>(),
            builtIn<bool>({readBool, writeBool, false}),
            builtIn<SenderHandle>({readHandle, writeHandle, false}),
            builtIn<QByteArray>({readRest, writeRest, true}),
        }
    {
    }

    ~OperatorTable()
    {
        const QMutexLocker locker(&operatorsMutex);
        operatorsDestroyed = true;
    }
};

/// Null once the platform is being unloaded. Call it with operatorsMutex held.
QHash<int, Operators> *operatorTable()
{
    if (operatorsDestroyed)
        return nullptr;
    static OperatorTable table;
    return &table;
}

// Made when the platform is loaded, the table is destroyed only when the platform is unloaded,
// after the libraries that take their operators back then.
void makeOperatorTable()
{
    const QMutexLocker locker(&operatorsMutex);
    operatorTable();
}

Operators operatorsOf(int metaTypeId)
{
    const QMutexLocker locker(&operatorsMutex);
    const QHash<int, Operators> *table = operatorTable();
    return table ? table->value(metaTypeId) : Operators();
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(makeOperatorTable)

MostDataStream::MostDataStream(QByteArray data)
    : m_data(std::move(data))
{
}

MostDataStream &MostDataStream::operator<<(quint8 value)
{
    return writeNumber(*this, value);
}

MostDataStream &MostDataStream::operator<<(quint16 value)
{
    return writeNumber(*this, value);
}

MostDataStream &MostDataStream::operator<<(quint32 value)
{
    return writeNumber(*this, value);
}

MostDataStream &MostDataStream::operator<<(quint64 value)
{
    return writeNumber(*this, value);
}

MostDataStream &MostDataStream::operator<<(const QString &text)
{
    // The text ends at its first NUL, or the peer would read the rest as the next value.
    m_data.append(char(Utf8)).append(text.toUtf8().constData()).append('\0');
    return *this;
}

MostDataStream &MostDataStream::operator<<(const QBitArray &bits)
{
    for (int i = bits.size() / 8 - 1; i >= 0; --i)
        m_data.append(bits.bits()[i]);
    return *this;
}

MostDataStream &MostDataStream::operator<<(const QVariant &value)
{
    if (const WriteFunction write = operatorsOf(value.userType()).write)
        write(*this, value.constData());
    else
        kivWarning() << "No stream operators for" << value.typeName();
    return *this;
}

MostDataStream &MostDataStream::operator>>(quint8 &value)
{
    return readNumber(*this, value);
}

MostDataStream &MostDataStream::operator>>(quint16 &value)
{
    return readNumber(*this, value);
}

MostDataStream &MostDataStream::operator>>(quint32 &value)
{
    return readNumber(*this, value);
}

MostDataStream &MostDataStream::operator>>(quint64 &value)
{
    return readNumber(*this, value);
}

MostDataStream &MostDataStream::operator>>(QString &text)
{
    quint8 coding = 0;
    *this >> coding;
    if (coding == Utf16) {
        text = readUtf16(*this);
        return *this;
    }

    const int end = m_data.indexOf('\0', m_position);
    const QByteArray bytes = readRawData((end < 0 ? m_data.size() : end) - m_position + 1);
    if (coding == Utf8)
        text = QString::fromUtf8(bytes);
    else if (const auto *codec = coding == Latin9 ? QTextCodec::codecForName("latin9") : nullptr)
        text = codec->toUnicode(bytes.constData());
    else // The broadcast character sets agree with Latin-1 at least on the ASCII letters.
        text = QString::fromLatin1(bytes);
    return *this;
}

MostDataStream &MostDataStream::operator>>(QBitArray &bits)
{
    quint8 count = 0;
    *this >> count;
    QByteArray bytes = readRawData(count);
    std::reverse(bytes.begin(), bytes.end());
    bits = QBitArray::fromBits(bytes.constData(), 8 * bytes.size());
    return *this;
}

MostDataStream &MostDataStream::operator>>(QVariant &value)
{
    if (const ReadFunction read = operatorsOf(value.userType()).read)
        read(*this, value.data());
    else
        kivWarning() << "No stream operators for" << value.typeName();
    return *this;
}

QByteArray MostDataStream::readRawData(int count)
{
    if (count < 0 || count > bytesLeft()) {
        m_position = m_data.size();
        setStatus(ReadPastEnd);
        return {};
    }
    m_position += count;
    return m_data.mid(m_position - count, count);
}

void MostDataStream::setStatus(Status status)
{
    if (status > m_status)
        m_status = status;
}

QByteArray MostDataStream::readAll()
{
    return readRawData(bytesLeft());
}

void MostDataStream::writeRawData(const char *bytes, int count)
{
    m_data.append(bytes, count);
}

void MostDataStream::writeAll(const QByteArray &bytes)
{
    m_data.append(bytes);
}

void MostDataStream::registerStreamOperators(int metaTypeId, ReadFunction read, WriteFunction write,
                                             bool isList)
{
    const QMutexLocker locker(&operatorsMutex);
    QHash<int, Operators> *table = operatorTable();
    if (!table)
        return;
    if (read || write)
        table->insert(metaTypeId, {read, write, isList});
    else
        table->remove(metaTypeId);
}

bool MostDataStream::hasStreamOperators(int metaTypeId)
{
    return operatorsOf(metaTypeId).read != nullptr;
}

bool MostDataStream::isListType(int metaTypeId)
{
    return operatorsOf(metaTypeId).isList;
}

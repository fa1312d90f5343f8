#include "platform/io/regularfile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace {

/// The most that a QByteArray can hold, with room for its header.
constexpr qint64 MaxSize = std::numeric_limits<int>::max() - 64;

class Descriptor
{
    Q_DISABLE_COPY(Descriptor)

public:
    explicit Descriptor(int descriptor)
        : m_descriptor(descriptor)
    {
    }
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    operator int() const { return m_descriptor; }

private:
    const int m_descriptor;
};

/// Up to \a size bytes; fewer if the file has been shortened since it was opened.
std::optional<QByteArray> readUpTo(int descriptor, int size)
{
    QByteArray content(size, Qt::Uninitialized);
    int done = 0;
    while (done < size) {
        const ssize_t count = ::read(descriptor, content.data() + done, size_t(size - done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            break;
        done += int(count);
    }
    content.truncate(done);
    return content;
}

/// A descriptor of the regular file \a name, opened with \a flags; -1 for anything else.
///
/// Looked at before it is opened, as opening a device can already make it act, and looked at again
/// once open, as what stands at the path may have changed in between. A file that is to be made
/// may be missing at first.
int openRegular(const QByteArray &name, int flags, struct stat &status)
{
    const bool mayBeMade = flags & O_CREAT;
    if (::stat(name.constData(), &status) != 0 ? !(mayBeMade && errno == ENOENT)
                                               : !S_ISREG(status.st_mode))
        return -1;
    const int descriptor =
        ::open(name.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor >= 0 && (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

} // namespace

std::optional<QByteArray> kiv::readRegularFile(const QString &path)
{
    struct stat status = {};
    const Descriptor file(openRegular(QFile::encodeName(path), O_RDONLY, status));
    if (file < 0 || status.st_size > MaxSize)
        return std::nullopt;
    return readUpTo(file, int(status.st_size));
}

bool kiv::openRegularFile(QFile &file, QIODevice::OpenMode mode)
{
    const bool writing = mode & QIODevice::WriteOnly;
    const int flags = writing ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY;
    struct stat status = {};
    const int descriptor = openRegular(QFile::encodeName(file.fileName()), flags, status);
    if (descriptor < 0)
        return false;
    if (!file.open(descriptor, writing ? QIODevice::WriteOnly : QIODevice::ReadOnly,
                   QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return false;
    }
    return true;
}

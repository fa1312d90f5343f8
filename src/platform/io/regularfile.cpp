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

bool isRegularAndFits(const struct stat &status)
{
    return S_ISREG(status.st_mode) && status.st_size <= MaxSize;
}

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

} // namespace

std::optional<QByteArray> kiv::readRegularFile(const QString &path)
{
    // Looked at before it is opened, as opening a device can already make it act. Looked at
    // again once open, as what stands at the path may have changed in between.
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    if (::stat(name.constData(), &status) != 0 || !isRegularAndFits(status))
        return std::nullopt;
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file < 0 || ::fstat(file, &status) != 0 || !isRegularAndFits(status))
        return std::nullopt;
    return readUpTo(file, int(status.st_size));
}

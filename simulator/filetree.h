#pragma once

#include <QTemporaryDir>

namespace sim {

/// The head unit's empty folders, inside a temporary one. While the tree lives it is the file
/// root, so the library finds its fixed paths here. Trees may be nested.
class FileTree
{
public:
    FileTree();
    ~FileTree();

private:
    const QString m_previousRoot;
    QTemporaryDir m_directory;
};

/// Writes the file at the head unit's fixed \a path, and the folders that lead to it.
void writeFile(const QString &path, const QByteArray &content);
/// The content of the file at the head unit's fixed \a path; null if it cannot be read.
QByteArray readFile(const QString &path);
bool fileExists(const QString &path);

} // namespace sim

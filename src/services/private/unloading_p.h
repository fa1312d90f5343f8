#pragma once

class QObject;

namespace kiv {

/// Deletes \a object when the library is unloaded, unless it is gone by then; at once if the
/// library is being unloaded already. It is meant for an object that waits for the event loop to
/// delete it, or for the application to go: either may outlive the library's code. Call it last.
/// Thread-safe.
void deleteAtUnload(QObject *object);

} // namespace kiv

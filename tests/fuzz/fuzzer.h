#pragma once

#include "support/kivtest.h"

#include <QByteArrayList>

/// Makes a finding of the current input unless \a condition holds.
#define KIV_REQUIRE(condition) \
    ((condition) ? void() : qFatal("%s:%d: this does not hold: %s", __FILE__, __LINE__, #condition))

/// A fuzzer runs inside a sim::FileTree, with every log level on and every line discarded. If its
/// last argument is a folder, it puts its seeds there; given a file, it replays that input.
namespace fuzz {

// Each fuzzer defines these two.

/// The inputs to start from.
QByteArrayList seeds();
/// Feeds \a input to the library, and leaves nothing behind that the next input would meet.
void feed(const QByteArray &input);

/// The pieces of an input that stands for several messages or files. A mark lies between them,
/// because a length in front of each would not survive most mutations.
QByteArrayList piecesOf(const QByteArray &input);
/// The input that has these pieces, each spelled as for test::bytes().
QByteArray inputOf(const QByteArrayList &spellings);

} // namespace fuzz

#pragma once

#include "benchmarks/measure.h"

namespace bench {

/// A small request on a kept-alive TLS tunnel, against the same bytes on a bare QSslSocket.
Result request();
/// The same, against QNetworkAccessManager.
Result requestQnam();
/// A reply of 8 MiB through the tunnel, against a bare QSslSocket.
Result download();
/// A reply of 8 MiB that arrives in pieces of 1400 bytes, against eight times one of 1 MiB.
Result growth();
/// Five minutes of 24 kHz MP3 to WAV, against the mpg123 command.
Result mp3();
/// Five minutes of PCM to Ogg/Speex, against the speexenc command.
Result speex();
/// Loading 100,000 titles, against reading their files into lists with a bare QDataStream.
Result catalogue();
/// Finding the last of those titles by its uuid and by its id, against indexOf() and value() on
/// the lists that a bare QDataStream has read.
Result titleLookup();
/// Finding a number among 5,000 contacts, against a regular expression on every stored number.
Result number();

} // namespace bench

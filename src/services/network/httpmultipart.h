#pragma once

#include "platform/records/record.h"
#include "services/export.h"
#include "services/network/httpdata.h"

#include <optional>
#include <utility>

/// What the typed header records have in common. \a Record is the record itself.
template<typename Record>
struct HttpHeader
{
    /// With \a ignoreEmpty, an empty field on either side matches anything.
    static bool compareFields_(const QByteArray &one, const QByteArray &other, bool ignoreEmpty)
    {
        return (ignoreEmpty && (one.isEmpty() || other.isEmpty())) || one == other;
    }

    bool valid = false; ///< False after default construction, and for a line that did not parse.
};

struct KIV_SERVICES_EXPORT HttpHeaderContentType : HttpHeader<HttpHeaderContentType>
{
    static const char HeaderName[]; ///< "Content-Type"

    HttpHeaderContentType() = default;
    HttpHeaderContentType(const QByteArray &type, const QByteArray &charset);

    /// A \a line is the value of the header, without its name.
    static HttpHeaderContentType fromLine(const QByteArray &line);
    QByteArray toLine() const;
    /// Compares every field but valid.
    bool compare(const HttpHeaderContentType &other, bool ignoreEmpty) const;

    QByteArray type;
    QByteArray charset;
};

struct KIV_SERVICES_EXPORT HttpHeaderContentDisposition : HttpHeader<HttpHeaderContentDisposition>
{
    static const char HeaderName[]; ///< "Content-Disposition"

    HttpHeaderContentDisposition() = default;
    HttpHeaderContentDisposition(const QByteArray &type, const QByteArray &name,
                                 const QByteArray &paramName, const QByteArray &fileName);

    /// A \a line is the value of the header, without its name. Its parameters are found only in
    /// the order of the fields below.
    static HttpHeaderContentDisposition fromLine(const QByteArray &line);
    QByteArray toLine() const;
    /// Compares every field but valid.
    bool compare(const HttpHeaderContentDisposition &other, bool ignoreEmpty) const;

    QByteArray type;
    QByteArray name;
    QByteArray paramName;
    QByteArray fileName;
};

/// A multipart/form-data body, to be written as one chunk or parsed from a received message.
///
/// A plain value, usable on any thread. A failure is logged.
class KIV_SERVICES_EXPORT HttpMultiPart
{
public:
    class KIV_SERVICES_EXPORT HttpHeaders
    {
    public:
        /// The header lines in the order of their names, and the blank line.
        QByteArray toRawData() const;

        /// The header of the record type \a H; not valid if there is none. It is looked for under
        /// its name in lower case, which is how fromData() stores it.
        template<typename H>
        H get() const
        {
            const std::optional<QByteArray> line = find(H::HeaderName, Q_FUNC_INFO);
            return line ? H::fromLine(*line) : H();
        }

        QMap<QByteArray, QByteArray> values;

        KIV_RECORD(HttpHeaders, values)

    private:
        /// A missing header is logged under the \a signature of the caller.
        std::optional<QByteArray> find(const QByteArray &name, const char *signature) const;
    };

    struct HttpPart
    {
        HttpHeaders headers;
        QByteArray data;

        KIV_RECORD(HttpPart, headers, data)
    };

    /// The parts of \a message, with their header names in lower case and their data decoded.
    /// False and a default value if it is not well-formed, decodes to more than 64 MiB, or has
    /// more than 65536 header lines in its parts. A part that cannot be decoded has no data, but
    /// counts towards the size with all that it might have inflated to.
    static std::pair<bool, HttpMultiPart> fromData(const HttpData &message);

    /// The parsed parts whose Content-Disposition has this \a name.
    QList<HttpPart> getParts(const QByteArray &name) const;

    /// Removes the parts and the headers; the boundary stays.
    void clear();

    /// The line in front of each part.
    QByteArray boundary() const;
    /// The line behind the last part.
    QByteArray endOfBoundary() const;
    /// The parameter that names the boundary in the message's Content-Type.
    QByteArray contentBoundary() const;

    /// The value of a part's Content-Disposition. An empty \a paramName is left out.
    QByteArray contentDispositionHeader(const QByteArray &name, const QByteArray &paramName) const;
    /// The headers of a part that holds JSON.
    HttpHeaders contentPartHeader(const QByteArray &name, const QByteArray &paramName) const;

    QByteArray headerToRawData() const;
    /// A chunk's size line and a blank line; empty for a negative \a size.
    QByteArray sizeBlock(int size) const;
    /// All parts as one chunk of chunked transfer coding.
    QByteArray partsToRawData() const;

    QByteArray boundaryText = "g4u95VpQY5tEcFFRGscQI2-2Wo_kJ1"; ///< Without the leading dashes.
    QList<HttpPart> parts;
    HttpHeaders headers; ///< Of the enclosing message.
};

#include "services/pimphonenumber.h"

#include "services/private/recordprinter_p.h"

#include <algorithm>

namespace {

/// Only the Latin digits 1 to 9 count: other scripts' digits go with every other character.
bool isSignificant(QChar character)
{
    return character >= QLatin1Char('1') && character <= QLatin1Char('9');
}

/// Takes the last digit of the prepared number off \a number; a null character if none is left.
QChar takeLastDigit(QStringView &number)
{
    while (!number.isEmpty()) {
        const QChar last = number.last();
        number.chop(1);
        if (isSignificant(last))
            return last;
    }
    return {};
}

} // namespace

QString PimPhoneNumber::preparePhoneNumber(const QString &number)
{
    QString digits;
    digits.reserve(number.size());
    std::copy_if(number.cbegin(), number.cend(), std::back_inserter(digits), isSignificant);
    return digits;
}

bool PimPhoneNumber::comparePhoneNumbers(const QString &first, const QString &second)
{
    return first.isEmpty() || second.isEmpty() || first.endsWith(second) || second.endsWith(first);
}

bool PimPhoneNumber::matches(const QString &wanted) const
{
    // This runs for every number of every phonebook. Going backwards through the two as they
    // stand allocates nothing, and nearly always ends at the first digit.
    QStringView ownRest = number;
    QStringView wantedRest = wanted;
    QChar ownDigit = takeLastDigit(ownRest);
    QChar wantedDigit = takeLastDigit(wantedRest);
    if (ownDigit.isNull())
        return wantedDigit.isNull();

    while (ownDigit == wantedDigit && !ownDigit.isNull()) {
        ownDigit = takeLastDigit(ownRest);
        wantedDigit = takeLastDigit(wantedRest);
    }
    return ownDigit.isNull() || wantedDigit.isNull();
}

QDebug &operator<<(QDebug &debug, const PimPhoneNumber &phoneNumber)
{
    kiv::RecordPrinter(debug.nospace(), "PimPhoneNumber")
        .field("number", phoneNumber.number)
        .field("type", phoneNumber.type)
        .end();
    return debug.space();
}

#pragma once

#include "platform/most/abstractmostcontroller.h"
#include "services/export.h"

#include <QDate>

/// Follows the time and the date that the instrument cluster shows.
class KIV_SERVICES_EXPORT KombiInterfaceController : public AbstractMostController
{
    Q_OBJECT

public:
    KombiInterfaceController();
    ~KombiInterfaceController() override;

    /// The head unit's own date until the cluster reports one; invalid if there is no such day.
    QDate currentDate() const { return m_currentDate; }

public Q_SLOTS:
    void subscribe();
    void parseShowTimeDate(quint16 pos, quint8 statusDisplayTimeDate, quint8 hour, quint8 minute,
                           quint8 second, quint8 day, quint8 weekDay, quint8 month, quint16 year);
    void printError(quint8 errorCode, const QByteArray &errorInfo);

Q_SIGNALS:
    // From the bus: each signature is the layout of a payload.

    void showTimeDateChanged(quint16 pos, quint8 statusDisplayTimeDate, quint8 hour, quint8 minute,
                             quint8 second, quint8 day, quint8 weekDay, quint8 month, quint16 year);
    void showTimeDateFailed(quint8 errorCode, const QByteArray &errorInfo);

private:
    QDate m_currentDate = QDate::currentDate();
};

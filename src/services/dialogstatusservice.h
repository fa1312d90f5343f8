#pragma once

#include "services/export.h"

#include <QObject>

#include <memory>

class DialogStatusServicePrivate;

/// Tells the other components of the head unit what state the speech dialog is in.
class KIV_SERVICES_EXPORT DialogStatusService : public QObject
{
    Q_OBJECT

public:
    /// The host's own numbering of its states; the library passes it on as it is.
    enum Status : int {};

    DialogStatusService();
    ~DialogStatusService() override;

    /// Publishes \a status, unless it is the one that is published already.
    void setStatus(DialogStatusService::Status status);

private:
    const std::unique_ptr<DialogStatusServicePrivate> d;
};

#include "platform/records/databaseversionresult.h"

#include <QDebug>

QDebug &operator<<(QDebug &debug, const DatabaseVersionResult &result)
{
    const QDebugStateSaver saver(debug);
    const QStringList texts{result.text1, result.text2, result.text3, result.text4};
    debug.nospace() << "DatabaseVersionResult { recordId: " << result.recordId
                    << ", kind: " << result.kind << ", updateState: " << result.updateState
                    << ", texts: " << texts << " }";
    return debug;
}

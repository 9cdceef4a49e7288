#include "typedaddresses.h"

namespace TypedAddresses {

QStringList KeptForSave(const QStringList& topFirst)
{
    QStringList kept;
    for (const QString& entry : topFirst) {
        if (entry.isEmpty())
            continue;
        kept.prepend(entry);
        if (kept.size() == kKept)
            break;
    }
    return kept;
}

} // namespace TypedAddresses

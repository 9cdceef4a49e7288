/*
 * Walks the address list from the top and prepends each entry it keeps, which reverses the order,
 * until kKept is reached.
 */
#include "typedaddresses.h"

#include "core/outsideaddress.h"

namespace TypedAddresses {

QStringList KeptForSave(const QStringList& topFirst)
{
    QStringList kept;
    for (const QString& entry : topFirst) {
        if (entry.isEmpty())
            continue;
        kept.prepend(OutsideAddress::WithoutPassword(entry));
        if (kept.size() == kKept)
            break;
    }
    return kept;
}

} // namespace TypedAddresses

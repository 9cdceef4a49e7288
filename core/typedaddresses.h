#pragma once
// The typed-address list kept in the settings store: newest first in the address
// bar; stored as HistorySite1 (the oldest kept) .. HistorySiteN (the newest).
#include <QStringList>

namespace TypedAddresses {

inline constexpr int kKept = 51;

// The entries to store, oldest first: the 51 topmost entries that are not empty
// (empty entries are skipped and not counted), so index 1 is the lowest of them;
// an entry that a list stored earlier with a password is kept without it.
QStringList KeptForSave(const QStringList& topFirst);

} // namespace TypedAddresses

#pragma once
// The pages open at one moment, kept in the settings store so that a later start
// can open them again in new tabs, in the same order.
//
// The list is rewritten as a whole by every save: "DocumentCount" and one
// "Document<i>" per page. Keys above the count that an earlier, longer save left
// are never deleted and never read.
//
// A completed page asks for a save through SaveSoon(): pages that finish close
// together (a restore of many, a burst of later starts) share one write of the
// settings file, so the disk is written at most once per kSaveDelayMs for them,
// and the list on disk is never older than that. Every write is whole (the
// store replaces its file), so a kill at any moment leaves one list the
// program wrote.
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace SavedDocuments {

// One entry per open document, in navigator order; std::nullopt for a document
// whose address could not be read.
using AddressList = QList<std::optional<QString>>;

// Writes the count and each address, without its password; an unreadable
// address keeps whatever an earlier save left under its key (the loader opens
// the first home page when there is nothing there).
void SaveAllDocuments(const AddressList& addresses);

// The addresses of the navigator's documents in row order; std::nullopt when
// there is no navigator any more (the frame is closing), so that a save then
// cannot wipe the list.
std::optional<AddressList> NavigatorAddresses();

// Saves the navigator's documents now, taking any request of SaveSoon() with
// it. False, and nothing written, when there is no navigator.
bool SaveAllDocuments();

// How long the first request of SaveSoon() waits for others to join it.
constexpr int kSaveDelayMs = 200;

// Saves the navigator's documents kSaveDelayMs after the first of the requests
// that fall in that time, as they are when it runs (nothing when there is no
// navigator by then). Needs a running event loop.
void SaveSoon();

// True while a request of SaveSoon() waits.
bool SavePending();

// Opens every saved page through open, in the saved order; a missing address
// opens the current first home page. Returns the number of pages opened.
int LoadAllDocuments(const std::function<void(const QString&)>& open);

// Opens the saved pages in the frame (nothing without a frame).
int LoadAllDocuments();

} // namespace SavedDocuments

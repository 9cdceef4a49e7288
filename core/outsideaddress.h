#pragma once
// Rules for addresses that come from outside the address bar or leave the
// running page: what the program may open from elsewhere, and the form in
// which it keeps or shows an address before the page has a title.
#include <QString>

namespace OutsideAddress {

// Whether an address that arrived from outside (the command line, another
// start's hand-over, an Internet-shortcut file) may be opened and kept. A
// script address may not: run later from the typed list it would act inside
// whatever page is current. The engine's own reading is followed: tabs and line
// breaks anywhere and leading controls or blanks do not hide the scheme.
bool MayOpen(const QString& address);

// The address without the password of its user-info ("http://user:pw@host/"
// becomes "http://user@host/"); any other text comes back unchanged. For every
// place that keeps or shows an address: the typed list, the saved documents,
// captions before the page's title arrives. The page itself loads with it.
QString WithoutPassword(const QString& address);

} // namespace OutsideAddress

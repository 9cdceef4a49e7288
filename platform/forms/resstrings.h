#pragma once
// The program's string table: resources/strings.txt compiled in as ":/strings.txt",
// one "id<TAB>text" per line with the escapes \n, \t and \\.
#include <QString>
#include <optional>

// The text of a string id; std::nullopt when the table has no such id.
std::optional<QString> LoadResString(int id);

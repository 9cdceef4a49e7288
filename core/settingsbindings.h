#pragma once
// The settings that are one option-record field each, in one table that the
// frame's LoadSettings and SaveSettings both walk, so each key is paired with its
// field once. The table is in the order the exit writes the store. A step that
// does more than read or write its field (a widget, the tray icon, the notes
// font, the timers) is written out by the frame between the runs it walks.
#include "core/settingskeys.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <variant>

namespace SettingsBindings {

// The record field a key reads into and writes from; its type follows the key's
// form (Boolean: bool, Integer: int16_t, Long: int32_t, Text: QString).
using Field = std::variant<bool*, int16_t*, int32_t*, QString*>;

struct Binding {
    const SettingsKeys::Key* key;
    Field field;
    // The menu item that shows this (boolean) field as its check mark, or null.
    const char* menuItem = nullptr;
};

// Every binding, in table order.
std::span<const Binding> All();

// Called after the step of a binding that has a menu item, with the field's value
// whether or not the stored text converted.
using ShowChecked = std::function<void(const char* menuItem, bool checked)>;

// Reads the bindings from `first` through `last` (table order) into their fields,
// each step on its own: a text that does not convert leaves only its own field
// as it was.
void Load(const SettingsKeys::Key& first, const SettingsKeys::Key& last, const ShowChecked& showChecked = {});

// Writes the bindings from `first` through `last` (table order) from their fields.
void Save(const SettingsKeys::Key& first, const SettingsKeys::Key& last);

} // namespace SettingsBindings

#pragma once
// Qt input mapped to the numbers the classic controls' events carry.
//
// Shift state: bit 1 Shift, bit 2 Ctrl, bit 4 Alt. Mouse button: 1 left,
// 2 right, 4 middle (0 for any other button). Key codes are the virtual-key
// numbers (Enter 13, Esc 27, letters 65..90, F1 112, ...).
#include <Qt>

namespace VbInput {

int ShiftState(Qt::KeyboardModifiers modifiers);
int Button(Qt::MouseButton button);
// 0 for a key that has no virtual-key number.
int KeyCode(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace VbInput

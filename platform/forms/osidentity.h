#pragma once
// The operating-system identity the program reports to itself. Every feature that
// chooses between an old and a new drawing or shell path takes the newer one, so
// both flags are fixed True here rather than read from the system.
namespace OsIdentity {
inline constexpr bool kIsWinNT = true;
inline constexpr bool kIsWinXP = true;
} // namespace OsIdentity

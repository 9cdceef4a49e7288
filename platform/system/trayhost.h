#pragma once
// The notification area. Without one (no StatusNotifier host, offscreen, plain
// X servers) the frame never hides on minimise; with one, it hides only while
// the program's icon is really shown there (an area with no icon of ours would
// leave a hidden frame with no way back).
#include <QIcon>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>

namespace TrayHost {

// The mouse messages the icon's handler acts on, as the shell numbers them.
namespace Message {
enum : int {
    MouseMove = 0x200, LeftButtonUp = 0x202, LeftDoubleClick = 0x203, RightButtonUp = 0x205,
    MiddleButtonUp = 0x208
};
}

// What the program needs of a notification area; tests put a fake in its place.
class Host
{
public:
    virtual ~Host() = default;
    // Whether there is a notification area at all.
    virtual bool Available() const = 0;
    // Whether the area is a StatusNotifierItem host, which reports a primary
    // click as a trigger and never a double click.
    virtual bool StatusNotifierHost() const = 0;
    // Shows the one icon of the program (again, replacing its picture and tip).
    virtual void Add(const QIcon& icon, const QString& tip,
                     std::function<void(QSystemTrayIcon::ActivationReason)> activated) = 0;
    virtual void Remove() = 0;
    // True while the icon is shown.
    virtual bool Shown() const = 0;
};

// The host in use: the real one unless a test set another.
Host& Current();
// nullptr brings the real host back; the caller keeps ownership.
void SetHost(Host* host);

inline bool Available() { return Current().Available(); }

// True only while a notification area exists and the icon is shown in it.
bool IconShown();

// The mouse message an activation stands for. On a StatusNotifierItem host a
// trigger is the only primary activation there is, so it counts as the double
// click; elsewhere it is the plain button-up of a single click.
int MessageFor(QSystemTrayIcon::ActivationReason reason, bool statusNotifierHost);

} // namespace TrayHost

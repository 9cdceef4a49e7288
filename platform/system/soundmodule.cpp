// Built alone into tesvaran-sound.so (see soundmodule.h), never into the
// browser's own library.
#include "platform/system/soundmodule.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

extern "C" __attribute__((visibility("default"))) int TesvaranPlaySound(const char* utf8Path)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !utf8Path)
        return 0;
    // One player for the process, as before; it goes with the application.
    static QPointer<QSoundEffect> player;
    if (!player)
        player = new QSoundEffect(app);
    player->setSource(QUrl::fromLocalFile(QString::fromUtf8(utf8Path)));
    player->play();
    return 1;
}

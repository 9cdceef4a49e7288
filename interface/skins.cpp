/*
 * Loads a skin picture into a hidden label and tiles it behind a set of widgets. LoadActiveSkin
 * fills the label; the event filter installed by PaintBehind then asks the frame to paint from it
 * whenever a holder repaints. ClearSkin empties the label and requests repaints.
 * OptSkins.ActiveSkin is shared by loading and painting, and the name "none" switches both off.
 */
#include "interface/skins.h"

#include "core/frmmain.h"
#include "core/optionrecords.h"
#include "platform/forms/resstrings.h"
#include "interface/cleaningbox.h"
#include "interface/framebars.h"
#include "platform/forms/msgbox.h"
#include "platform/system/userfiles.h"
#include "platform/widgets/rebar.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>

namespace {

const QString kExtension = QStringLiteral(".qvs");

bool isNone(const QString& name) { return name == QLatin1String("none"); }

} // namespace

Skins::Skins(frmMain& frame) : QObject(&frame), m_frame(frame)
{
    // The tile source: never shown, as large as the picture it holds.
    auto* holder = new QLabel(&frame);
    holder->setObjectName(QStringLiteral("Picture2"));
    holder->hide();
    // LoadActiveSkin and PaintPicture reach the label through this field and cast it to QLabel;
    // with a widget of another type they return without doing anything.
    m_frame.Picture2 = holder;
    for (QWidget* w : {m_frame.Picture1, m_frame.Picture6, m_frame.picTab[0], m_frame.picTab[1], m_frame.picTab[2]})
        PaintBehind(w);
}

QString Skins::LoadActiveSkin()
{
    auto* holder = qobject_cast<QLabel*>(m_frame.Picture2);
    if (isNone(OptSkins.ActiveSkin) || !holder)
        return QString();
    const QString file = FindSkinFile(UserFiles::SkinsFolder(), OptSkins.ActiveSkin);
    const QImage picture = file.isEmpty() ? QImage() : ReadPicture(file);
    // A refused name, a missing file and an unreadable picture all arrive here as a null image and
    // get the same message.
    if (picture.isNull()) {
        MsgBox(LoadResString(1148).value_or(QStringLiteral("1148")), MsgBoxStyle::Information,
               LoadResString(100).value_or(QString()));
        // Falling back to "none" keeps a later load from failing on the same skin again, and
        // g_sNextSkin is kept equal to it.
        OptSkins.ActiveSkin = QStringLiteral("none");
        m_frame.g_sNextSkin = OptSkins.ActiveSkin;
        return QString();
    }
    holder->setPixmap(QPixmap::fromImage(picture));
    holder->resize(picture.size());
    return file;
}

void Skins::PaintBehind(QWidget* holder)
{
    // A widget is registered once, however often it is passed in.
    if (!holder || m_holders.contains(holder))
        return;
    m_holders.append(holder);
    holder->installEventFilter(this);
}

bool Skins::eventFilter(QObject* watched, QEvent* event)
{
    // The holder draws its own contents over the skin afterwards.
    if (event->type() == QEvent::Paint)
        if (auto* target = qobject_cast<QWidget*>(watched))
            m_frame.MyPaintPicture(m_frame.Picture2, target);
    // The base class returns false, so the paint event goes on to the holder's own handler.
    return QObject::eventFilter(watched, event);
}

void Skins::ClearSkin()
{
    // The label is emptied before the updates below: the holders repaint later and must find no
    // tile by then.
    if (auto* holder = qobject_cast<QLabel*>(m_frame.Picture2)) {
        holder->clear();
        holder->resize(0, 0);
    }
    m_frame.cReBar1->ClearBackground();
    m_frame.Bars()->ApplyBarSkin(QString());
    for (const QPointer<QWidget>& holder : std::as_const(m_holders))
        if (holder)
            holder->update();
    if (m_frame.Picture4)
        m_frame.Picture4->update();
}

void Skins::LoadSkinList()
{
    // A local listing: nothing here lets other events in.
    OptSkins.SkinCount = 1;
    OptSkins.SkinNames.fill(QString());
    // The list counts from 1, with "none" in first place. The increment comes before the store, so
    // two skin files fill entries 2 and 3 and SkinCount ends at 3, the index of the last name.
    OptSkins.SkinNames[1] = QStringLiteral("none");
    for (const QString& name : ListSkins(UserFiles::SkinsFolder()))
        OptSkins.SkinNames[size_t(++OptSkins.SkinCount)] = name;
}

void Skins::PaintPicture(QWidget* source, QWidget* target)
{
    auto* holder = qobject_cast<QLabel*>(source);
    if (isNone(OptSkins.ActiveSkin) || !holder || !target)
        return;
    const QPixmap tile = holder->pixmap();
    // The label has no pixmap before a skin is loaded and after ClearSkin.
    if (tile.isNull())
        return;
    // Whole tiles from the top-left corner; the last row and column are cut
    // by the target's edges.
    QPainter painter(target);
    painter.drawTiledPixmap(target->rect(), tile, QPoint(0, 0));
}

QString Skins::StripNull(const QString& s)
{
    // Keeps the part before the first null character; a string without one is returned whole.
    const qsizetype p = s.indexOf(QChar(u'\0'));
    return p >= 0 ? s.left(p) : s;
}

QString Skins::FindSkinFile(const QString& folder, const QString& name)
{
    // A name is a file name in the skins folder and nothing more.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(QLatin1String(".."))
        || name.contains(QChar(u'\0')))
        return QString();
    const QString wanted = name + kExtension;
    QString found;
    // The folder is listed and compared without regard to case, so "Blue" finds "blue.QVS" even
    // where the file system tells the two apart.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (!entry.isFile() || entry.fileName().compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        // Two files that differ only in case: the exact one wins.
        if (entry.fileName() == wanted)
            return entry.filePath();
        // The first match in sort order is only remembered, because an exact one may still follow.
        if (found.isEmpty())
            found = entry.filePath();
    }
    return found;
}

QImage Skins::ReadPicture(const QString& path)
{
    QImageReader reader(path);
    // The extension says nothing of the picture inside.
    reader.setDecideFormatFromContent(true);
    static const QList<QByteArray> kinds = {"bmp", "gif", "jpeg", "jpg", "ico"};
    // The format is the one detected from the file's bytes; a file that is not recognised has an
    // empty format and is refused here too.
    if (!kinds.contains(reader.format().toLower()))
        return QImage();
    return reader.read();
}

QStringList Skins::ListSkins(const QString& folder)
{
    QStringList names;
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files) {
        // One place fewer than kMaxEntries, because LoadSkinList puts "none" ahead of these names.
        if (names.size() == kMaxEntries - 1)
            break;
        // The length test skips a file called just ".qvs", whose name would be empty and which
        // FindSkinFile would refuse. "Blue.QVS" is listed as "Blue".
        if (file.size() > kExtension.size() && file.right(kExtension.size()).toLower() == kExtension)
            names.append(file.left(file.size() - kExtension.size()));
    }
    return names;
}

#pragma once
// Skins: a skin is one picture, "<name>.qvs" in the skins folder of the
// program's folder, chosen for the next start and loaded once at start. Its
// picture sits in the frame's hidden holder (Picture2, sized to the picture)
// and is tiled over the holders of the address and tab bands, the side-bar
// panes and the cleaning box; the bars take it as their background.
//
// A skin file is found by its name whatever the letter case of the file name
// (skins were made for a file system that ignored case). A picture is read as
// a bitmap, GIF, JPEG or icon; anything else (a metafile, a picture of another
// kind) is no skin.
//
// The frame owns one; its names (MyPaintPicture, LoadSkinList, StripNull) are
// one-line forwards to it.
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class QWidget;
class frmMain;

class Skins : public QObject
{
    Q_OBJECT
public:
    // "none" and at most 99 skins.
    static constexpr int kMaxEntries = 100;

    explicit Skins(frmMain& frame);

    // The skin of OptSkins.ActiveSkin into the frame's holder; returns the skin
    // file's path, empty for no skin. A skin that cannot be loaded shows 1148
    // and leaves "none" for this run and the next.
    QString LoadActiveSkin();

    // What the 15002 reset leaves: no picture in the holder or on any bar.
    void ClearSkin();

    // Fills OptSkins.SkinCount and SkinNames: "none", then the skins found.
    static void LoadSkinList();

    // Tiles the picture of the holder source over target from its top-left
    // corner, while a skin is active. Only from target's own Paint.
    static void PaintPicture(QWidget* source, QWidget* target);

    // The text before the first NUL character, or s itself.
    static QString StripNull(const QString& s);
    // The file of the skin name in folder; empty when there is none or the
    // name could lead out of the folder.
    static QString FindSkinFile(const QString& folder, const QString& name);
    // The skin picture in the file; a null image when it is none.
    static QImage ReadPicture(const QString& path);
    // The skin names in folder (file names without ".qvs"), sorted ignoring
    // case, at most kMaxEntries - 1.
    static QStringList ListSkins(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The holders whose Paint tiles the skin before they draw themselves.
    void PaintBehind(QWidget* holder);

    frmMain& m_frame;
    QList<QPointer<QWidget>> m_holders;
};

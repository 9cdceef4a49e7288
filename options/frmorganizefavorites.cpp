/*
 * Shows the favorites folder as a tree and renames, deletes, creates and moves entries on the disk
 * at once, with no OK step. Each handler takes the current item's path, runs the file operation
 * and, after a success, calls reload, which refills the tree and the target list; item pointers
 * taken earlier must not be used after that. The top node stands for the root folder itself, so
 * updateButtons and the rename, delete and move handlers all exclude it.
 */
#include "options/frmorganizefavorites.h"

#include "options/favoritefolders.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/resstrings.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
QString title100() { return LoadResString(100).value_or(QStringLiteral("Tesvaran")); }
} // namespace

frmOrganizeFavorites::frmOrganizeFavorites(const QString& root) : m_root(root)
{
    setObjectName("frmOrganizeFavorites");
    // Not in the string table: the design captions stay.
    SetTag("-1");
    SetCaption(QStringLiteral("Organize Favorites"));

    tvwFavorites = new QTreeWidget(this);
    tvwFavorites->setObjectName("tvwFavorites");
    tvwFavorites->setHeaderHidden(true);
    tvwFavorites->setEditTriggers(QAbstractItemView::EditKeyPressed);
    // itemChanged reports any change to an item, not just a finished edit, which is why reload
    // blocks the tree's signals while filling it.
    connect(tvwFavorites, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { itemRenamed(item); });
    connect(tvwFavorites, &QTreeWidget::currentItemChanged, this, [this] { updateButtons(); });

    const auto button = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // An auto-default button takes over Enter once it has the focus; with this off, Close
        // stays the default.
        b->setAutoDefault(false);
        return b;
    };
    btnNewFolder = button(QStringLiteral("New &Folder"), "btnNewFolder");
    btnRename = button(QStringLiteral("&Rename"), "btnRename");
    btnDelete = button(QStringLiteral("&Delete"), "btnDelete");
    btnMove = button(QStringLiteral("&Move"), "btnMove");
    btnClose = button(QStringLiteral("Close"), "btnClose");
    btnClose->setDefault(true);
    cboMoveTo = new QComboBox(this);
    cboMoveTo->setObjectName("cboMoveTo");
    connect(btnNewFolder, &QPushButton::clicked, this, [this] { btnNewFolder_Click(); });
    connect(btnRename, &QPushButton::clicked, this, [this] { btnRename_Click(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDelete_Click(); });
    connect(btnMove, &QPushButton::clicked, this, [this] { btnMove_Click(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { Unload(); });

    auto* side = new QVBoxLayout;
    side->addWidget(btnNewFolder);
    side->addWidget(btnRename);
    side->addWidget(btnDelete);
    side->addSpacing(12);
    auto* moveLabel = new QLabel(QStringLiteral("Move &to folder:"), this);
    moveLabel->setBuddy(cboMoveTo);
    side->addWidget(moveLabel);
    side->addWidget(cboMoveTo);
    side->addWidget(btnMove);
    side->addStretch();
    side->addWidget(btnClose);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(tvwFavorites, 1);
    layout->addLayout(side);
    resize(520, 400);
    reload();
}

void frmOrganizeFavorites::Ask(const QString& root, QWidget* owner)
{
    // QPointer becomes null if the dialog is destroyed during Load or exec, so the later steps
    // test it again.
    QPointer<frmOrganizeFavorites> dialog = new frmOrganizeFavorites(root);
    // setParent without flags would reset them and embed the dialog in its owner as a child
    // widget.
    if (owner && owner != dialog->parentWidget())
        dialog->setParent(owner, dialog->windowFlags());
    dialog->Load();
    if (dialog && !dialog->IsClosed())
        dialog->exec();
    // A loop ended from outside (the application quitting) leaves no dialog behind.
    if (dialog && !dialog->IsClosed())
        dialog->Unload();
}

void frmOrganizeFavorites::reload(const QString& select)
{
    {
        const QSignalBlocker quiet(tvwFavorites);
        FavoriteFolders::Fill(tvwFavorites, m_root, QStringLiteral("Favorites"), true);
        QTreeWidgetItem* top = tvwFavorites->topLevelItem(0);
        top->setFlags(top->flags() & ~Qt::ItemIsEditable);
        tvwFavorites->expandAll();
        for (QTreeWidgetItemIterator it(tvwFavorites); *it; ++it)
            if (!select.isEmpty() && FavoriteFolders::PathOf(*it) == select)
                tvwFavorites->setCurrentItem(*it);
    }
    cboMoveTo->clear();
    for (QTreeWidgetItemIterator it(tvwFavorites); *it; ++it) {
        if (!FavoriteFolders::IsFolder(*it))
            continue;
        const QString path = FavoriteFolders::PathOf(*it);
        // Swaps the root's path for the word Favorites: with the root "/u/Fav", the folder
        // "/u/Fav/News" is listed as "Favorites/News". The full path stays in the entry's data,
        // where btnMove_Click reads it.
        const QString shown = path == FavoriteFolders::PathOf(tvwFavorites->topLevelItem(0))
                                  ? QStringLiteral("Favorites")
                                  : QStringLiteral("Favorites") + path.mid(m_root.size());
        cboMoveTo->addItem(shown, path);
    }
    updateButtons();
}

void frmOrganizeFavorites::updateButtons()
{
    QTreeWidgetItem* item = tvwFavorites->currentItem();
    const bool entry = item && item != tvwFavorites->topLevelItem(0);
    btnRename->setEnabled(entry);
    btnDelete->setEnabled(entry);
    btnMove->setEnabled(entry);
}

void frmOrganizeFavorites::btnNewFolder_Click()
{
    // With nothing selected, the folder is made in the root.
    QTreeWidgetItem* item = tvwFavorites->currentItem() ? tvwFavorites->currentItem() : tvwFavorites->topLevelItem(0);
    // A shortcut selected: the new folder goes beside it.
    if (!FavoriteFolders::IsFolder(item))
        item = item->parent();
    const QString path = FavoriteFolders::MakeNewFolder(FavoriteFolders::PathOf(item));
    if (path.isEmpty()) {
        MsgBox(QStringLiteral("The folder could not be made."), MsgBoxStyle::Exclamation, title100());
        return;
    }
    // The reload selects the new folder, so the editor opens on it and the name typed there goes
    // through itemRenamed.
    reload(path);
    tvwFavorites->editItem(tvwFavorites->currentItem());
}

// Only opens the editor; the disk is touched by itemRenamed once the edit is committed.
void frmOrganizeFavorites::btnRename_Click()
{
    QTreeWidgetItem* item = tvwFavorites->currentItem();
    if (item && item != tvwFavorites->topLevelItem(0))
        tvwFavorites->editItem(item);
}

void frmOrganizeFavorites::itemRenamed(QTreeWidgetItem* item)
{
    const QString path = FavoriteFolders::PathOf(item);
    const bool folder = FavoriteFolders::IsFolder(item);
    // An empty result means a refusal. The reload below then selects the old path and drops the
    // typed name.
    const QString renamed = FavoriteFolders::Rename(m_root, path, folder, item->text(0));
    if (renamed.isEmpty())
        MsgBox(QStringLiteral("\"%1\" cannot be renamed to \"%2\": the name is taken or cannot be used.")
                   .arg(QFileInfo(path).fileName(), item->text(0)),
               MsgBoxStyle::Exclamation, title100());
    // Deferred: the tree is still inside its editor's commit.
    QMetaObject::invokeMethod(this, [this, select = renamed.isEmpty() ? path : renamed] { reload(select); },
                              Qt::QueuedConnection);
}

void frmOrganizeFavorites::btnDelete_Click()
{
    QTreeWidgetItem* item = tvwFavorites->currentItem();
    if (!item || item == tvwFavorites->topLevelItem(0))
        return;
    const QString path = FavoriteFolders::PathOf(item);
    const bool folder = FavoriteFolders::IsFolder(item);
    const QString prompt = folder ? QStringLiteral("Delete the folder \"%1\" and everything in it?").arg(item->text(0))
                                  : QStringLiteral("Delete the favorite \"%1\"?").arg(item->text(0));
    // The second button, No, is the default, so a hasty Enter deletes nothing.
    if (MsgBox(prompt, MsgBoxStyle::YesNo | MsgBoxStyle::Question | MsgBoxStyle::DefaultButton2, title100())
        != MsgBoxResult::Yes)
        return;
    // Must stay ahead of the removal, which takes a folder with all its contents. Canonical paths
    // resolve links and "..", so the root is recognised under another spelling too.
    if (!FavoriteFolders::IsInside(m_root, path) || QFileInfo(path).canonicalFilePath() == QFileInfo(m_root).canonicalFilePath())
        return;
    // A recursive removal can fail halfway, with part of the contents already gone; the reload
    // then shows what is left.
    const bool removed = folder ? QDir(path).removeRecursively() : QFile::remove(path);
    if (!removed)
        MsgBox(QStringLiteral("\"%1\" could not be deleted.").arg(item->text(0)), MsgBoxStyle::Exclamation,
               title100());
    // Read before the reload, while the item still exists.
    const QString parent = FavoriteFolders::PathOf(item->parent());
    reload(removed ? parent : path);
}

void frmOrganizeFavorites::btnMove_Click()
{
    QTreeWidgetItem* item = tvwFavorites->currentItem();
    if (!item || item == tvwFavorites->topLevelItem(0))
        return;
    const QString path = FavoriteFolders::PathOf(item);
    const QString target = cboMoveTo->currentData().toString();
    // An entry already in the chosen folder is left alone without a message.
    if (QFileInfo(path).absolutePath() == QFileInfo(target).absoluteFilePath())
        return;
    const QString moved = FavoriteFolders::Move(m_root, path, target);
    if (moved.isEmpty()) {
        MsgBox(QStringLiteral("\"%1\" cannot be moved there.").arg(item->text(0)), MsgBoxStyle::Exclamation,
               title100());
        return;
    }
    reload(moved);
}

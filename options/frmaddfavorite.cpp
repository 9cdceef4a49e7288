/*
 * Lets the user name a shortcut, pick or make a folder under the Favorites root, and writes the
 * shortcut file there. Ask runs the dialog and reads the result after it has closed; a non-empty
 * m_savedPath is the sign of success, so it is set only once the file is written. Folder items
 * carry their disk path as item data, and renaming an item in the tree renames the folder on disk
 * through folderRenamed.
 */
#include "options/frmaddfavorite.h"

#include "options/associations.h"
#include "options/favoritefolders.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/resstrings.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Title of the message boxes: string 100, or the literal when the lookup yields no value.
QString title100() { return LoadResString(100).value_or(QStringLiteral("Tesvaran")); }
} // namespace

frmAddFavorite::frmAddFavorite(const QString& title, const QString& address, const QString& root)
    : m_address(address), m_root(root)
{
    setObjectName("frmAddFavorite");
    // Not in the string table: the design captions stay.
    SetTag("-1");
    SetCaption(QStringLiteral("Add Favorite"));

    auto* nameLabel = new QLabel(QStringLiteral("&Name:"), this);
    txtName = new QLineEdit(title.trimmed(), this);
    txtName->setObjectName("txtName");
    nameLabel->setBuddy(txtName);
    auto* folderLabel = new QLabel(QStringLiteral("Create &in:"), this);
    tvwFolders = new QTreeWidget(this);
    tvwFolders->setObjectName("tvwFolders");
    tvwFolders->setHeaderHidden(true);
    // Of the user's own actions only the edit key starts a rename; btnNewFolder_Click starts one
    // itself with editItem.
    tvwFolders->setEditTriggers(QAbstractItemView::EditKeyPressed);
    folderLabel->setBuddy(tvwFolders);
    FavoriteFolders::Fill(tvwFolders, root, QStringLiteral("Favorites"), false);
    // The top item stands for the Favorites root, so it must not be renamed. This has to follow
    // Fill, which supplies the item.
    tvwFolders->topLevelItem(0)->setFlags(tvwFolders->topLevelItem(0)->flags() & ~Qt::ItemIsEditable);
    // Connected only after the tree is filled and the flags are changed, because both would
    // otherwise raise itemChanged and be taken for renames.
    connect(tvwFolders, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { folderRenamed(item); });

    btnNewFolder = new QPushButton(QStringLiteral("New &Folder"), this);
    btnNewFolder->setObjectName("btnNewFolder");
    // Keeps Enter in the name field from pressing this button.
    btnNewFolder->setAutoDefault(false);
    connect(btnNewFolder, &QPushButton::clicked, this, [this] { btnNewFolder_Click(); });
    QHBoxLayout* buttons = makeOkCancel(OKButton, "OKButton", CancelButton, "CancelButton");
    buttons->insertWidget(0, btnNewFolder);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { Unload(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameLabel);
    layout->addWidget(txtName);
    layout->addWidget(folderLabel);
    layout->addWidget(tvwFolders, 1);
    layout->addLayout(buttons);
    resize(380, 360);
    txtName->selectAll();
    txtName->setFocus();
}

QString frmAddFavorite::Ask(QString& title, const QString& address, const QString& root, QWidget* owner)
{
    // The pointer turns null if the dialog is deleted while its loop runs, hence the tests before
    // each later use.
    QPointer<frmAddFavorite> dialog = new frmAddFavorite(title, address, root);
    // The window flags are passed along because setParent without them would turn the dialog into
    // a plain child widget.
    if (owner && owner != dialog->parentWidget())
        dialog->setParent(owner, dialog->windowFlags());
    dialog->Load();
    if (dialog && !dialog->IsClosed())
        dialog->exec();
    // A loop ended from outside (the application quitting) leaves no dialog behind.
    if (dialog && !dialog->IsClosed())
        dialog->Unload();
    // The window is deleted at the next pass of the loop, not before.
    if (!dialog || dialog->SavedPath().isEmpty())
        return QString();
    // The caller's title changes only on success; after a cancel it keeps its old text.
    title = dialog->SavedTitle();
    return dialog->SavedPath();
}

void frmAddFavorite::OKButton_Click()
{
    if (IsClosed())
        return;
    QString folder = FavoriteFolders::PathOf(tvwFolders->currentItem());
    // With no usable folder selected, the shortcut goes into the root itself.
    if (folder.isEmpty() || !FavoriteFolders::IsInside(m_root, folder))
        folder = m_root;
    const QString name = Associations::SafeFavoriteName(txtName->text());
    const QString path = folder + u'/' + name + QStringLiteral(".url");
    // Tested again with the file name added, since that part comes from typed text. The dialog
    // stays open when the test fails.
    if (!FavoriteFolders::IsInside(m_root, path))
        return;
    // The second button, No, is the default, so a quick Enter does not replace an existing
    // favorite.
    if (QFileInfo::exists(path)
        && MsgBox(QStringLiteral("A favorite named \"%1\" already exists in this folder. Replace it?").arg(name),
                  MsgBoxStyle::YesNo | MsgBoxStyle::Question | MsgBoxStyle::DefaultButton2, title100())
               != MsgBoxResult::Yes)
        return;
    // On failure the dialog stays open with m_savedPath still empty, so the user can choose
    // another folder or cancel.
    if (!Associations::WriteShortcut(path, m_address)) {
        MsgBox(QStringLiteral("The favorite could not be saved in\n%1").arg(folder), MsgBoxStyle::Exclamation,
               title100());
        return;
    }
    m_savedPath = path;
    m_savedTitle = name;
    Unload();
}

void frmAddFavorite::btnNewFolder_Click()
{
    QTreeWidgetItem* parent = tvwFolders->currentItem() ? tvwFolders->currentItem() : tvwFolders->topLevelItem(0);
    // The folder is made on disk first; the tree gets an item only if that worked.
    const QString path = FavoriteFolders::MakeNewFolder(FavoriteFolders::PathOf(parent));
    if (path.isEmpty()) {
        MsgBox(QStringLiteral("The folder could not be made."), MsgBoxStyle::Exclamation, title100());
        return;
    }
    // Filling in the new item would raise itemChanged and start a rename. The block ends with this
    // method, so the name the user then types does reach folderRenamed.
    const QSignalBlocker quiet(tvwFolders);
    auto* item = new QTreeWidgetItem(parent);
    item->setText(0, QFileInfo(path).fileName());
    item->setData(0, FavoriteFolders::PathRole, path);
    item->setData(0, FavoriteFolders::FolderRole, true);
    item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    parent->setExpanded(true);
    tvwFolders->setCurrentItem(item);
    tvwFolders->editItem(item);
}

// Runs after an item's text was edited. The stored path still names the old folder, which is how
// Rename gets both the old path and the new name.
void frmAddFavorite::folderRenamed(QTreeWidgetItem* item)
{
    const QString path = FavoriteFolders::PathOf(item);
    const QString renamed = FavoriteFolders::Rename(m_root, path, true, item->text(0));
    // Without this, the setText calls below would raise itemChanged and enter this method again.
    const QSignalBlocker quiet(tvwFolders);
    if (renamed.isEmpty()) {
        // The rename failed, so the text goes back to the name taken from the unchanged path.
        item->setText(0, QFileInfo(path).fileName());
        return;
    }
    // The name is read back from the returned path, so the tree shows what the folder is really
    // called.
    item->setText(0, QFileInfo(renamed).fileName());
    FavoriteFolders::Repath(item, path, renamed);
}

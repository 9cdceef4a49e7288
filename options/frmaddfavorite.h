#pragma once
// The add-to-favorites dialog: the name of the shortcut and the folder of the
// Favorites folder it goes into (a new folder can be made there).
#include "core/programdialog.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmAddFavorite : public ProgramDialog
{
    Q_OBJECT
public:
    // root: the Favorites folder.
    frmAddFavorite(const QString& title, const QString& address, const QString& root);

    // Asks modally; the shortcut file written (title becomes the name used), or
    // "" when cancelled.
    static QString Ask(QString& title, const QString& address, const QString& root, QWidget* owner);

    QLineEdit* txtName = nullptr;
    QTreeWidget* tvwFolders = nullptr;
    QPushButton* btnNewFolder = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // After OK: the file written and the name it got.
    QString SavedPath() const { return m_savedPath; }
    QString SavedTitle() const { return m_savedTitle; }

    void OKButton_Click();
    void btnNewFolder_Click();

private:
    void folderRenamed(QTreeWidgetItem* item);
    QString m_address;
    QString m_root;
    QString m_savedPath;
    QString m_savedTitle;
};

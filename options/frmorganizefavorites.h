#pragma once
// The organize-favorites dialog over the Favorites folder: rename, delete, new
// folder and move, each done on the disk at once.
#include "core/programdialog.h"

class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmOrganizeFavorites : public ProgramDialog
{
    Q_OBJECT
public:
    explicit frmOrganizeFavorites(const QString& root);

    // Shows it modally and returns once it has closed.
    static void Ask(const QString& root, QWidget* owner);

    QTreeWidget* tvwFavorites = nullptr;
    QPushButton* btnNewFolder = nullptr;
    QPushButton* btnRename = nullptr;
    QPushButton* btnDelete = nullptr;
    QComboBox* cboMoveTo = nullptr;
    QPushButton* btnMove = nullptr;
    QPushButton* btnClose = nullptr;

    void btnNewFolder_Click();
    void btnRename_Click();
    void btnDelete_Click();
    void btnMove_Click();

private:
    void reload(const QString& select = QString());
    void itemRenamed(QTreeWidgetItem* item);
    void updateButtons();
    QString m_root;
};

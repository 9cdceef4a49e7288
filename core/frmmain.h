#pragma once
// The frame: the multiple-document window that holds every document window.
#include "platform/forms.h"

#include <QMainWindow>

class QMdiArea;
class frmDocument;
class PopupMenu;

class frmMain : public QMainWindow, public Form
{
    Q_OBJECT
public:
    frmMain();

    // Opens the text in a new document window, which becomes the active one.
    void LoadNewDoc(const QString& target);

    frmDocument* ActiveDocument() const;
    Form* ActiveDocumentForm() const;

    QMdiArea* MdiArea = nullptr;
    bool g_bClosing = false;
    bool g_Focus = false;
    QString g_sNextSkin;

    // The seven run-time menus; null until the menus are built.
    PopupMenu* m_cMenu = nullptr;
    PopupMenu* m_cNew = nullptr;
    PopupMenu* m_cRefresh = nullptr;
    PopupMenu* m_cStop = nullptr;
    PopupMenu* m_cTabMenu = nullptr;
    PopupMenu* m_cNavToolbar = nullptr;
    PopupMenu* m_cSitesToolbar = nullptr;

protected:
    void Form_Load() override;
    bool Form_QueryUnload(UnloadMode mode) override;
    bool Form_Unload() override;
    QMenu* createPopupMenu() override { return nullptr; }

private:
    void MDIForm_Load();
    bool MDIForm_QueryUnload(UnloadMode mode);
    void MDIForm_Unload();
};

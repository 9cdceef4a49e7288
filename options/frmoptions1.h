#pragma once
// The options dialog: a tree of ten pages on the left, the page of the selected
// node on the right. It edits the option records in place: OK runs every page's
// saver in a fixed order and stops at the first that refuses (what was written
// before stays); Cancel, Esc and the close box run none.
#include "core/programdialog.h"

#include <QIcon>

#include <array>
#include <functional>
#include <memory>

class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class WBCustomizer;
class GeneralPage;
class HistoryPage;
class SitesPage;
class SidebarPage;
class CustomLinksPage;
class SkinsPage;
class ControlPage;
class ContentPage;
class FormPage;
class PopupPage;

class frmOptions1 : public ProgramDialog
{
    Q_OBJECT
public:
    frmOptions1();
    ~frmOptions1() override;

    // Pages 1 to 10, the values of OptionsStartPage.
    static constexpr int kPageCount = 10;

    // Shows the default instance modally over the frame on OptionsStartPage
    // and returns once it has closed.
    static void ShowModal() { ShowDefaultModal<frmOptions1>(); }

    void BuildOptionsTree();
    void HideAllPages();
    // Page 1 to 10: its frame shown and its node selected; any other number
    // leaves every page hidden.
    void ShowPage(int page);
    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void LoadAllPages();
    bool SaveAllPages();

    void btnOk_Click();
    void btnCancel_Click();

    // The frame's active document had an address to offer when the dialog loaded;
    // by default asked of the frame.
    std::function<bool()> HasDocument;
    std::function<QString()> DocumentURL;

    QTreeWidget* TreeView1 = nullptr;
    QStackedWidget* Pages = nullptr;
    GeneralPage* frameGeneral = nullptr;
    HistoryPage* frameHistory = nullptr;
    SitesPage* frameSites = nullptr;
    SidebarPage* frameSideBar = nullptr;
    CustomLinksPage* frameCustomLinks = nullptr;
    SkinsPage* frameSkins = nullptr;
    ControlPage* frameControl = nullptr;
    ContentPage* frameContent = nullptr;
    FormPage* frameForm = nullptr;
    PopupPage* framePopup = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    // The page frame of page 1 to 10 (nullptr otherwise).
    QWidget* PageFrame(int page) const;
    // The tree node of page 1 to 10; 0 is the root.
    QTreeWidgetItem* PageNode(int page) const;
    // The page whose frame is shown, 0 when none is.
    int ShownPage() const;

protected:
    void Form_Load() override;
    bool Form_Unload() override;

private:
    void currentNodeChanged(QTreeWidgetItem* node);

    std::unique_ptr<WBCustomizer> FieldStore;
    QWidget* m_noPage = nullptr;
    std::array<QWidget*, kPageCount + 1> m_frames{};
    // Selecting a node from code does not switch pages by itself.
    bool m_selecting = false;
};

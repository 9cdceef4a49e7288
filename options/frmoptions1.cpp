/*
 * Runs the modal options dialog, where a tree of nodes picks one page out of a stack of widgets.
 * The constructor builds and wires all widgets; Form_Load then creates the form-field store, fills
 * the tree and copies the option records into the pages. The page table, the frame array and the
 * tree's children share one numbering from 1 to 10, with 0 for the root. Mouse and keyboard both
 * end in TreeView1_NodeClick, while selections made by code raise m_selecting to keep that path
 * quiet. OK closes only if every saver agrees.
 */
#include "frmoptions1.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "options/optionspages1.h"
#include "options/optionspages2.h"
#include "options/optionspages3.h"
#include "options/optionsforms.h"
#include "platform/browser/wbcustomizer.h"
#include "platform/browser/webbrowser.h"
#include "platform/forms/resstrings.h"
#include "platform/forms/twips.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The key is stored in the node and compared on a click, textId is looked up in the string table,
// and of image only the first character is used, as the letter on the tile.
struct PageEntry {
    const char* key;
    const char* image;
    int textId;
};
// Tree node n + 1 belongs to page n; node 1 is the root.
const PageEntry kPages[frmOptions1::kPageCount + 1] = {
    {"QVOptions", "Options", 8000}, {"General", "General", 8001}, {"History", "History", 8015},
    {"Sites", "Sites", 8027},       {"Sidebar", "Sidebar", 8035}, {"CustomLinks", "CusLinks", 8049},
    {"Skins", "Skins", 8054},       {"Control", "Control", 8069}, {"Content", "Content", 8062},
    {"Form", "Form", 8082},         {"Popup", "Popup", 8086},
};
constexpr int kKeyRole = Qt::UserRole;

// The eleven 16 x 16 node images, drawn here: a tinted tile with the page's
// initial.
QIcon nodeImage(int index)
{
    // Indexed with the same number as kPages and without a range check, so a new page needs a
    // colour here as well.
    static const QColor tints[] = {"#3a6ea5", "#4f8a3c", "#a5673a", "#3a8aa5", "#7a4fa5", "#c08a1e",
                                   "#a53a6e", "#5a5a5a", "#2e7d6b", "#8a6e3a", "#b03030"};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(tints[index]);
    painter.setPen(tints[index].darker(140));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QChar(kPages[index].image[0])));
    return QIcon(pixmap);
}

QString text(int id) { return LoadResString(id).value_or(QString()); }
} // namespace

frmOptions1::frmOptions1()
    : HasDocument([] { return fMain && fMain->ActiveDocument(); }),
      DocumentURL([] { return fMain && fMain->ActiveDocument() ? fMain->ActiveDocument()->LocationURL() : QString(); })
{
    setObjectName("frmOptions1");
    SetTag("8000");

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setHeaderHidden(true);
    // At least the designed width, and wide enough for the longest node text.
    int widest = 0;
    for (const PageEntry& entry : kPages)
        widest = std::max(widest, TreeView1->fontMetrics().horizontalAdvance(text(entry.textId)));
    // Adds two indentation steps, the 16-pixel icon, 8 pixels of slack and both frame edges. A
    // text of 90 pixels with an indentation of 20 and a frame of 1 needs 90 + 40 + 16 + 8 + 2 =
    // 156.
    const int needed = widest + 2 * TreeView1->indentation() + 16 + 8 + 2 * TreeView1->frameWidth();
    TreeView1->setFixedWidth(std::max(Twips::toPixelsX(2055), needed));
    TreeView1->setMinimumHeight(Twips::toPixelsY(5295));

    frameGeneral = new GeneralPage;
    frameHistory = new HistoryPage;
    frameSites = new SitesPage;
    frameSideBar = new SidebarPage;
    frameCustomLinks = new CustomLinksPage(nodeImage(5));
    frameSkins = new SkinsPage;
    frameControl = new ControlPage;
    frameContent = new ContentPage;
    frameForm = new FormPage;
    framePopup = new PopupPage;
    // The order must match kPages, since a key found at index n shows m_frames[n]. Slot 0 is null
    // because the root has no page.
    m_frames = {nullptr,      frameGeneral, frameHistory, frameSites, frameSideBar, frameCustomLinks,
                frameSkins,   frameControl, frameContent, frameForm,  framePopup};

    Pages = new QStackedWidget(this);
    Pages->setObjectName("Pages");
    Pages->setMinimumSize(Twips::toPixelsX(5295), Twips::toPixelsY(5415));
    // Shown when the start page is none of the ten.
    m_noPage = new QWidget;
    m_noPage->setObjectName("noPage");
    Pages->addWidget(m_noPage);
    for (int page = 1; page <= kPageCount; ++page) {
        auto* frame = static_cast<OptionsPage*>(m_frames[page]);
        Pages->addWidget(frame);
        frame->ShowSelf = [this, page] { ShowPage(page); };
    }
    frameSites->CurrentAddress = [this] { return DocumentURL ? DocumentURL() : QString(); };

    QHBoxLayout* buttons = makeOkCancel(btnOk, "btnOk", btnCancel, "btnCancel");
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOk_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
    // Arrow keys move the current node; a click on the node already selected
    // changes nothing current, so clicks are heard as well.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { currentNodeChanged(node); });
    // A click on another node raises both signals; the second call merely shows the same page
    // again.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });

    auto* body = new QHBoxLayout;
    body->addWidget(TreeView1);
    body->addWidget(Pages, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
}

frmOptions1::~frmOptions1() = default;

QWidget* frmOptions1::PageFrame(int page) const { return page >= 1 && page <= kPageCount ? m_frames[page] : nullptr; }

QTreeWidgetItem* frmOptions1::PageNode(int page) const
{
    QTreeWidgetItem* root = TreeView1->topLevelItem(0);
    if (!root || page < 0 || page > kPageCount)
        return nullptr;
    return page == 0 ? root : root->child(page - 1);
}

// Asks the stack and not the tree, because the two can differ: selecting the root leaves the
// former page in front.
int frmOptions1::ShownPage() const
{
    for (int page = 1; page <= kPageCount; ++page)
        if (Pages->currentWidget() == m_frames[page])
            return page;
    return 0;
}

// The order matters. The store must reach frameForm before LoadAllPages, because LoadFormData
// reads from it, and the tree must be built before ShowPage can select a node. ShowPage comes
// last, so it replaces the selection BuildOptionsTree leaves.
void frmOptions1::Form_Load()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = sizeHint().expandedTo(minimumSizeHint());
        resize(size);
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    }
    ProgramDialog::Form_Load();
    FieldStore = std::make_unique<WBCustomizer>();
    frameForm->SetFieldStore(FieldStore.get());
    frameForm->ShowProtection(ProtectCreditInfo);
    frameSites->btnUseCurrent->setEnabled(HasDocument && HasDocument());
    BuildOptionsTree();
    LoadAllPages();
    ShowPage(OptionsStartPage);
}

void frmOptions1::BuildOptionsTree()
{
    // Clearing the tree and choosing a current item both emit currentItemChanged; with the flag
    // up, currentNodeChanged ignores them. The rollback restores the former value on leaving.
    const QScopedValueRollback<bool> selecting(m_selecting, true);
    TreeView1->clear();
    auto* root = new QTreeWidgetItem(TreeView1);
    for (int i = 0; i <= kPageCount; ++i) {
        QTreeWidgetItem* node = i == 0 ? root : new QTreeWidgetItem(root);
        node->setData(0, kKeyRole, QString::fromLatin1(kPages[i].key));
        node->setText(0, text(kPages[i].textId));
        node->setIcon(0, nodeImage(i));
    }
    HideAllPages();
    root->setExpanded(true);
    TreeView1->setCurrentItem(root->child(0));
}

// A stacked widget has to show something, so hiding every page means putting the blank one in
// front.
void frmOptions1::HideAllPages() { Pages->setCurrentWidget(m_noPage); }

void frmOptions1::ShowPage(int page)
{
    HideAllPages();
    if (page < 1 || page > kPageCount)
        return;
    Pages->setCurrentWidget(m_frames[page]);
    const QScopedValueRollback<bool> selecting(m_selecting, true);
    TreeView1->setCurrentItem(PageNode(page));
}

void frmOptions1::currentNodeChanged(QTreeWidgetItem* node)
{
    if (!m_selecting && node)
        TreeView1_NodeClick(node);
}

void frmOptions1::TreeView1_NodeClick(QTreeWidgetItem* node)
{
    if (!node)
        return;
    const QString key = node->data(0, kKeyRole).toString();
    // The root stands for no page, so picking it changes nothing.
    if (key == QLatin1String(kPages[0].key))
        return;
    for (int page = 1; page <= kPageCount; ++page) {
        if (key == QLatin1String(kPages[page].key)) {
            HideAllPages();
            Pages->setCurrentWidget(m_frames[page]);
            return;
        }
    }
}

void frmOptions1::LoadAllPages()
{
    frameGeneral->LoadGeneralPage(OptGeneral);
    frameHistory->LoadHistoryPage(OptHistory);
    frameSites->LoadSitesPage(OptSites);
    frameSideBar->LoadSidebarPage(OptSidebar);
    frameCustomLinks->LoadCustomLinksPage(OptCustomLinks);
    frameSkins->LoadSkinsPage(OptSkins);
    frameControl->LoadControlPage(OptControl);
    frameContent->LoadContentPage(OptContent);
    // This box is backed by a global of its own and not by the profile LoadFormData reads;
    // SaveAllPages splits the two in the same way.
    frameForm->chkAutoFormFill->setChecked(AutoFormFill);
    frameForm->LoadFormData();
    framePopup->LoadPopupPage(OptPopup);
}

bool frmOptions1::SaveAllPages()
{
    // The array order is the saving order. If the sites page refuses, for example, general and
    // history are already written and the sidebar and later pages are not reached.
    const std::function<bool()> savers[] = {
        [this] { return frameGeneral->SaveGeneralPage(OptGeneral); },
        [this] { return frameHistory->SaveHistoryPage(OptHistory); },
        [this] { return frameSites->SaveSitesPage(OptSites); },
        [this] { return frameSideBar->SaveSidebarPage(OptSidebar); },
        [this] { return frameCustomLinks->SaveCustomLinksPage(OptCustomLinks); },
        [this] { return frameSkins->SaveSkinsPage(OptSkins); },
        [this] { return frameControl->SaveControlPage(OptControl); },
        [this] { return frameContent->SaveContentPage(OptContent); },
        [this] {
            AutoFormFill = frameForm->chkAutoFormFill->isChecked();
            return true;
        },
        [this] { return frameForm->SaveFormData(); },
        [this] { return framePopup->SavePopupPage(OptPopup); },
    };
    for (const auto& save : savers)
        if (!save())
            return false;
    return true;
}

// After a refusal the dialog stays open, and the next OK runs the savers again from the first.
void frmOptions1::btnOk_Click()
{
    if (SaveAllPages())
        Unload();
}

// Drops what still sits in the controls. What a page stores at once, as Protect_Click does in the
// form page, is not taken back.
void frmOptions1::btnCancel_Click() { Unload(); }

bool frmOptions1::Form_Unload()
{
    if (FieldStore)
        FieldStore->ClearFields();
    // A start page chosen by a caller holds for one showing only.
    OptionsStartPage = 1;
    return ProgramDialog::Form_Unload();
}

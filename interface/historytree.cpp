/*
 * Fills a tree widget from a browser history reader and turns a clicked node back into an address.
 * Refresh makes the group nodes before the entries, because an entry finds its parent by looking
 * up the GroupKey result in m_nodes. At click time NodeUrl parses the index out of the node's key
 * and HistoryUrl asks the kept m_reader for that entry.
 */
#include "interface/historytree.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/optionrecords.h"
#include "platform/browser/wbcustomizer.h"
#include "platform/browser/webbrowser.h"

#include <QApplication>
#include <QStyle>
#include <QTreeWidget>

#include <cmath>

namespace {
constexpr int kKeyRole = Qt::UserRole;
const QString kEntryPrefix = QStringLiteral("History");

// Nearest whole number, halves to the even one.
double roundHalfEven(double x)
{
    const double r = std::round(x);
    // std::round sends halves away from zero, so an exact half is halved, rounded and doubled: 2.5
    // gives 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
    if (std::fabs(x - std::trunc(x)) == 0.5)
        return 2.0 * std::round(x / 2.0);
    return r;
}
} // namespace

HistoryTree::HistoryTree(QTreeWidget* tree, QObject* parent) : QObject(parent), m_tree(tree) {}

HistoryTree::~HistoryTree() = default;

// Qt counts Monday as 1 to Sunday as 7; the remainder turns Sunday into 0 and leaves the rest.
int HistoryTree::Weekday(const QDateTime& now) { return now.toLocalTime().date().dayOfWeek() % 7; }

QString HistoryTree::GroupKey(int d, double age)
{
    if (age <= 1)
        return "Today";
    // With d = 4, an age of 1.5 gives 2.5, rounded to "Week2". Ages here exceed 1, so the number
    // stays between 0 and d - 1, the groups Refresh creates.
    if (age <= d)
        return "Week" + QString::number(int(roundHalfEven(d - age)));
    if (age <= d + 8)
        return "LastWeek";
    if (age <= d + 15)
        return "TwoWeek";
    return "VeryOld";
}

QString HistoryTree::KeyOf(const QTreeWidgetItem* node) { return node ? node->data(0, kKeyRole).toString() : QString(); }

QTreeWidgetItem* HistoryTree::addNode(QTreeWidgetItem* parent, const QString& key, const QString& text, bool group)
{
    auto* item = new QTreeWidgetItem({text});
    item->setData(0, kKeyRole, key);
    item->setIcon(0, QApplication::style()->standardIcon(group ? QStyle::SP_DirOpenIcon : QStyle::SP_FileIcon));
    if (parent)
        parent->addChild(item);
    else
        m_tree->addTopLevelItem(item);
    // The tree owns the item; m_nodes holds a bare pointer, which is why Refresh clears both
    // together.
    m_nodes.insert(key, item);
    return item;
}

void HistoryTree::Close() { m_reader.reset(); }

bool HistoryTree::Refresh()
{
    Close();
    m_tree->clear();
    m_nodes.clear();
    const QDateTime now = Now();
    auto reader = std::make_unique<WBCustomizer>();
    if (!reader->LoadHistory(now.toUTC()))
        return false;
    m_reader = std::move(reader);

    // Six names are enough: d is at most 6 and the loop starts at d - 1, so Saturday can only be
    // today.
    static const char* const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday"};
    const int d = Weekday(now);
    addNode(nullptr, "Today", "Today", true);
    for (int n = d - 1; n >= 0; --n)
        addNode(nullptr, "Week" + QString::number(n), kWeekdays[n], true);
    addNode(nullptr, "LastWeek", "Last Week", true);
    addNode(nullptr, "TwoWeek", "Two Weeks", true);
    addNode(nullptr, "VeryOld", "Old History", true);

    const int count = m_reader->HistoryCount();
    for (int i = 0; i < count; ++i) {
        QString title, url;
        double age = 0;
        if (!m_reader->GetHistoryItem(int16_t(i), title, url, age))
            return false;
        if (title.isEmpty())
            continue;
        addNode(m_nodes.value(GroupKey(d, age)), kEntryPrefix + QString::number(i), title, false);
    }
    return true;
}

std::optional<QString> HistoryTree::HistoryUrl(int16_t index) const
{
    QString title, url;
    double age = 0;
    if (!m_reader || !m_reader->GetHistoryItem(index, title, url, age))
        return std::nullopt;
    return url;
}

std::optional<QString> HistoryTree::NodeUrl(const QTreeWidgetItem* node) const
{
    if (!node || node->childCount() > 0)
        return std::nullopt;
    const QString key = KeyOf(node);
    // A group without entries has no children and gets this far; its key lacks the prefix and
    // stops here.
    if (!key.startsWith(kEntryPrefix))
        return std::nullopt;
    bool ok = false;
    const int index = key.mid(kEntryPrefix.size()).toInt(&ok);
    // The range check keeps the cast below from wrapping: 40000 is refused instead of becoming
    // another index.
    if (!ok || index < 0 || index > INT16_MAX)
        return std::nullopt;
    return HistoryUrl(int16_t(index));
}

void HistoryTree::NodeClick(frmMain& frame, const QTreeWidgetItem* node) const
{
    const auto url = NodeUrl(node);
    if (!url)
        return;
    frmDocument* doc = frame.ActiveDocument();
    if (!doc || OptControl.ControlHistNew)
        frame.LoadNewDoc(*url);
    else
        doc->NavigateDoc(*url);
}

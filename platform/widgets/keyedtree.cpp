/*
 * Builds a one-column tree whose nodes are found by key or by insertion number. Root and child
 * nodes both go through add, which stores the key and image key on the item and records it in a
 * hash and an ordered list. These hold plain pointers to items the tree widget owns, so they must
 * change together with the tree. Mouse clicks and Enter both end in NodeClick.
 */
#include "platform/widgets/keyedtree.h"

#include <QKeyEvent>

#include <utility>

namespace {
constexpr int KeyRole = Qt::UserRole;
constexpr int ImageRole = Qt::UserRole + 1;
} // namespace

KeyedTree::KeyedTree(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { emit NodeClick(node); });
}

void KeyedTree::SetImage(const QString& imageKey, const QIcon& icon)
{
    m_images.insert(imageKey, icon);
    for (QTreeWidgetItem* node : std::as_const(m_order))
        if (node->data(0, ImageRole).toString() == imageKey)
            node->setIcon(0, icon);
}

QTreeWidgetItem* KeyedTree::AddRoot(const QString& key, const QString& text, const QString& imageKey)
{
    return add(nullptr, key, text, imageKey);
}

QTreeWidgetItem* KeyedTree::AddChild(const QString& parentKey, const QString& key, const QString& text,
                                     const QString& imageKey)
{
    QTreeWidgetItem* parent = Find(parentKey);
    return parent ? add(parent, key, text, imageKey) : nullptr;
}

QTreeWidgetItem* KeyedTree::add(QTreeWidgetItem* parent, const QString& key, const QString& text,
                                const QString& imageKey)
{
    // Tested before the node is created, so a refused duplicate leaves the tree and both records
    // untouched.
    if (!key.isEmpty() && m_byKey.contains(key))
        return nullptr;
    auto* node = new QTreeWidgetItem;
    node->setText(0, text);
    node->setData(0, KeyRole, key);
    node->setData(0, ImageRole, imageKey);
    // An image key not registered yet gives a null icon; SetImage fills it in later.
    node->setIcon(0, m_images.value(imageKey));
    if (parent)
        parent->addChild(node);
    else
        addTopLevelItem(node);
    if (!key.isEmpty())
        m_byKey.insert(key, node);
    m_order.append(node);
    return node;
}

void KeyedTree::Clear()
{
    // clear() deletes the items, so the pointers to them are dropped first; the pictures stay for
    // nodes added afterwards.
    m_byKey.clear();
    m_order.clear();
    clear();
}

QTreeWidgetItem* KeyedTree::Node(int index) const
{
    return index >= 1 && index <= m_order.size() ? m_order.at(index - 1) : nullptr;
}

int KeyedTree::IndexOf(const QTreeWidgetItem* node) const
{
    const qsizetype at = m_order.indexOf(const_cast<QTreeWidgetItem*>(node));
    // An unknown node gives 0, a number for which Node returns null.
    return at < 0 ? 0 : int(at) + 1;
}

QTreeWidgetItem* KeyedTree::Find(const QString& key) const { return key.isEmpty() ? nullptr : m_byKey.value(key); }

QString KeyedTree::Key(const QTreeWidgetItem* node) { return node ? node->data(0, KeyRole).toString() : QString(); }

void KeyedTree::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        emit NodeClick(currentItem());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

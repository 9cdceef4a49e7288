#pragma once
// A tree view whose nodes are reached by key and by number, as the tree
// controls of the side bar are: every node has a text, an image key and an
// optional key unique in the tree; nodes are numbered 1.. in the order they were
// added. A node with an empty key has no key (any number of them may exist, and
// none is found by key).
#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <QTreeWidget>

class KeyedTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit KeyedTree(QWidget* parent = nullptr);

    // The picture shown for nodes of that image key (also those added before).
    void SetImage(const QString& imageKey, const QIcon& icon);

    // A top-level node. Null when the key is already in the tree.
    QTreeWidgetItem* AddRoot(const QString& key, const QString& text, const QString& imageKey);
    // A child of the node with parentKey, after its other children. Null when
    // no node has parentKey or the key is already in the tree.
    QTreeWidgetItem* AddChild(const QString& parentKey, const QString& key, const QString& text,
                              const QString& imageKey);

    // Removes every node (use this, not clear(): the keys go too).
    void Clear();

    int Count() const { return int(m_order.size()); }
    // Node index (1-based, insertion order); null outside 1..Count().
    QTreeWidgetItem* Node(int index) const;
    int IndexOf(const QTreeWidgetItem* node) const;
    QTreeWidgetItem* Find(const QString& key) const;
    static QString Key(const QTreeWidgetItem* node);

signals:
    // A node was clicked with the mouse, or Enter was pressed on the current node.
    void NodeClick(QTreeWidgetItem* node);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTreeWidgetItem* add(QTreeWidgetItem* parent, const QString& key, const QString& text, const QString& imageKey);

    QHash<QString, QTreeWidgetItem*> m_byKey;
    QList<QTreeWidgetItem*> m_order;
    QHash<QString, QIcon> m_images;
};

#pragma once
// The side bar's history tree: the visited addresses of a fresh history reader,
// grouped by age (today, the earlier days of this week by name, last week, the
// week before, older). A click on an entry opens its address.
//
// Nodes are keyed: groups by their group key, entries by "History" and the
// entry's index in the reader's list (untitled entries are not shown, so the
// indexes keep their gaps). The tree and the reader are replaced together, so a
// click always reads the reader whose indexes the shown keys carry.
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QTreeWidget;
class QTreeWidgetItem;
class WBCustomizer;
class frmMain;

class HistoryTree : public QObject
{
    Q_OBJECT
public:
    explicit HistoryTree(QTreeWidget* tree, QObject* parent = nullptr);
    ~HistoryTree() override;

    // The clock the grouping and the ages read; tests set their own.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    // 0 for Sunday to 6 for Saturday, on the local calendar: the day the user
    // lives in, which names the weekday groups.
    static int Weekday(const QDateTime& now);
    // The group of an entry aged `age` days on weekday d. Halves round to the
    // even weekday.
    static QString GroupKey(int d, double age);

    // Rebuilds the tree from a new reader. False when the list cannot be read:
    // the tree is then empty and no reader is kept.
    bool Refresh();
    // Drops the reader (also when there is none).
    void Close();

    // The address of entry index of the current reader.
    std::optional<QString> HistoryUrl(int16_t index) const;
    // The address an entry node opens; nothing for a group node, a node with
    // children, or an entry the reader can no longer give.
    std::optional<QString> NodeUrl(const QTreeWidgetItem* node) const;
    // Opens the node's address: a new tab without an active document or with
    // ControlHistNew, else in the active document.
    void NodeClick(frmMain& frame, const QTreeWidgetItem* node) const;

    QTreeWidgetItem* Node(const QString& key) const { return m_nodes.value(key); }
    static QString KeyOf(const QTreeWidgetItem* node);

private:
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text, bool group);

    QTreeWidget* m_tree;
    std::unique_ptr<WBCustomizer> m_reader;
    QHash<QString, QTreeWidgetItem*> m_nodes;
};

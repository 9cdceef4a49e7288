#pragma once
// The navigator: a small floating tool window owned by the frame that lists every
// open document with its loading state. Its list is the program's document list:
// row i (1-based) holds document i in its Tag.
//
// It cannot be unloaded by its close box (that only hides it); only once the frame
// has set its Tag to "1" before its own unload does it let itself go.
#include "platform/forms/forms.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

class QAction;
class QCheckBox;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class VbTimer;

class frmNavigator : public QWidget, public Form
{
    Q_OBJECT
public:
    frmNavigator();

    // The one navigator, created and loaded on first use; nullptr once the frame is
    // closing (it is never re-created then), so callers must handle null.
    static frmNavigator* Default();

    QToolBar* Toolbar1 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QCheckBox* Check1 = nullptr;
    // Size timer: Tag "0" grows the window, any other number shrinks it.
    VbTimer* Timer1 = nullptr;
    // Caption animation while a page loads.
    VbTimer* tmrLoading = nullptr;

    // The toolbar button with this Key ("New", "Close", "Refresh", "Stop").
    QAction* ButtonByKey(const QString& key) const;

    // --- The document list. Rows are 1-based; out-of-range rows fail (false,
    // nullptr, empty text) and change nothing.
    int RowCount() const;
    // Inserts a row at position (1 .. RowCount() + 1; anything else appends) with
    // the caption, an empty status and, when withIcon, the page icon. Returns the
    // row's position.
    int AddRow(int position, QObject* document, const QString& caption, bool withIcon = true);
    bool RemoveRow(int row);
    // The document in the row's Tag; nullptr when the row does not exist or its
    // document is gone.
    QObject* RowDocument(int row) const;
    // The row holding the document; 0 when none does.
    int RowOf(const QObject* document) const;
    // Every row's document in row order (null entries for documents that are gone).
    QList<QObject*> Documents() const;
    QString RowCaption(int row) const;
    bool SetRowCaption(int row, const QString& caption);
    // Sub-item 1: the load percentage ("42%") or "Completed".
    QString RowStatus(int row) const;
    bool SetRowStatus(int row, const QString& status);
    // The active document's row and its status are drawn bold.
    bool RowBold(int row) const;
    bool SetRowBold(int row, bool bold);
    // Exactly this row bold, every other row normal (0: none bold).
    void SetActiveRow(int row);

    // --- Size timer. The frame shrinks the window when the mouse moves over it;
    // activation and mouse moves over the navigator grow it. A running timer
    // keeps its pace (only its direction changes).
    void StartShrinking();
    void StartGrowing();

    // --- Caption animation, driven by the loading documents.
    void StartLoadingCaption();
    void StopLoadingCaption();
    int LoadingDots() const { return m_loadingDots; }

    // Brings a row's document to the front. The frame may replace it; by default
    // the MDI subwindow holding the document becomes the active one.
    std::function<void(QObject* document)> ActivateDocument;

    // Public so that the frame can bring the selected row's document forward.
    void ListView1_Click();

    // Toolbar events by button Key.
    void Toolbar1_ButtonClick(const QString& key);
    void Toolbar1_ButtonDropDown(const QString& key);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Resize() override;
    bool Form_Unload() override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_MouseMove();
    void ListView1_MouseMove();
    void Check1_Click();
    void Timer1_Timer();
    void tmrLoading_Timer();

    QAction* addButton(const QString& key, const char* captionId, const char* tooltipId);
    QTreeWidgetItem* rowItem(int row) const;
    QString cellText(int row, int column) const;
    bool setCellText(int row, int column, const QString& text);
    void startSizing(const QString& direction);
    void updateNewDropDown();

    // 16-bit counter kept between page loads.
    int16_t m_loadingDots = 0;
    bool m_unloaded = false;
};

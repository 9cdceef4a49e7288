#pragma once
// The side bar's cleaning box (Picture4): five check boxes with the labels that
// toggle them, "Clean All" and "Clean Selected" (enabled while a box is
// ticked), over the skin picture. The boxes start unticked; their state is not
// kept.
#include <QLabel>
#include <QList>
#include <QWidget>

class QCheckBox;
class QPushButton;
class frmMain;

// A label that reports a click (a press and release over it).
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

class CleaningBox : public QWidget
{
    Q_OBJECT
public:
    // Twips; the box keeps this height whatever its pane does.
    static constexpr int kDesignHeight = 2655;

    CleaningBox(frmMain& frame, QWidget* parent = nullptr);

    QCheckBox* chkManAddress = nullptr;
    QCheckBox* chkManSearch = nullptr;
    QCheckBox* chkManCookies = nullptr;
    QCheckBox* chkManHistory = nullptr;
    QCheckBox* chkManTemp = nullptr;
    ClickLabel* Label3 = nullptr;
    ClickLabel* Label4 = nullptr;
    ClickLabel* Label5 = nullptr;
    ClickLabel* Label6 = nullptr;
    ClickLabel* Label7 = nullptr;
    QPushButton* btnCleanAll = nullptr;
    QPushButton* btnCleanSel = nullptr;

    void chkManAddress_Click();
    void btnCleanAll_Click();
    void btnCleanSel_Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The frame's skin tiled over the box; without a skin the plain face.
    void Picture4_Paint();

private:
    void clean(bool all);
    void layoutRows();
    frmMain& m_frame;
    struct Row {
        QCheckBox* box;
        ClickLabel* label;
        int boxTop;
        int labelTop;
    };
    QList<Row> m_rows;
};

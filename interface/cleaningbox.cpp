/*
 * Builds a pane of five check boxes with clickable labels and two buttons that start a privacy
 * cleaning. Ticks decide whether the second button is enabled and, when it is pressed, what gets
 * cleaned. The rows are placed from design positions in twips, and each resize places them again
 * because label wrapping depends on the width. A change in height can in turn make the frame lay
 * out the surrounding pane.
 */
#include "interface/cleaningbox.h"

#include "core/frmmain.h"
#include "interface/privacycleaning.h"
#include "platform/forms/resstrings.h"
#include "platform/forms/twips.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    // Any other button clears the flag, so a right press made during a left press cancels the
    // pending click.
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // The result is worked out before the flag is cleared. The position test drops a press that
    // was dragged off the label.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    // Emitted last, after the base class has handled the release, so slots run with the press
    // state already reset.
    if (click)
        emit clicked();
}

namespace {
QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(Twips::toPixelsX(left), Twips::toPixelsY(top), Twips::toPixelsX(width), Twips::toPixelsY(height));
}
} // namespace

CleaningBox::CleaningBox(frmMain& frame, QWidget* parent) : QWidget(parent), m_frame(frame)
{
    setObjectName("Picture4");
    setFixedHeight(Twips::toPixelsY(kDesignHeight));
    // The double pointers let the loop below fill the public member fields, so each row is
    // described once.
    struct Row {
        QCheckBox** box;
        ClickLabel** label;
        const char* boxName;
        const char* labelName;
        int id;
        int boxTop;
        int labelTop;
    };
    const Row rows[] = {
        {&chkManAddress, &Label3, "chkManAddress", "Label3", 8018, 120, 120},
        {&chkManSearch, &Label4, "chkManSearch", "Label4", 8019, 438, 435},
        {&chkManCookies, &Label5, "chkManCookies", "Label5", 8020, 756, 765},
        {&chkManHistory, &Label6, "chkManHistory", "Label6", 8021, 1074, 1080},
        {&chkManTemp, &Label7, "chkManTemp", "Label7", 8022, 1395, 1395},
    };
    for (const Row& r : rows) {
        auto* box = new QCheckBox(this);
        box->setObjectName(r.boxName);
        box->setGeometry(twipsRect(240, r.boxTop, 200, 200));
        // If the string resource is missing, the label shows its number, such as 8018, instead of
        // staying empty.
        auto* label = new ClickLabel(LoadResString(r.id).value_or(QString::number(r.id)), this);
        label->setObjectName(r.labelName);
        label->setWordWrap(true);
        // A label toggles its box as a click on the box would.
        connect(label, &ClickLabel::clicked, box, [box] { box->setChecked(!box->isChecked()); });
        // Uses toggled rather than clicked, because a label changes its box through setChecked,
        // which does not emit clicked.
        connect(box, &QCheckBox::toggled, this, &CleaningBox::chkManAddress_Click);
        *r.box = box;
        *r.label = label;
        // Keeps the design tops in twips, so every layout starts from them and shifts do not add
        // up over repeated resizes.
        m_rows.append({box, label, r.boxTop, r.labelTop});
    }
    btnCleanAll = new QPushButton(LoadResString(8025).value_or("8025"), this);
    btnCleanAll->setObjectName("btnCleanAll");
    btnCleanAll->setGeometry(twipsRect(240, 1740, 2175, 375));
    btnCleanSel = new QPushButton(LoadResString(8026).value_or("8026"), this);
    btnCleanSel->setObjectName("btnCleanSel");
    btnCleanSel->setGeometry(twipsRect(240, 2205, 2175, 375));
    btnCleanSel->setEnabled(false);
    connect(btnCleanAll, &QPushButton::clicked, this, &CleaningBox::btnCleanAll_Click);
    connect(btnCleanSel, &QPushButton::clicked, this, &CleaningBox::btnCleanSel_Click);
    // Must come after both buttons are created, since layoutRows moves them without a null check.
    layoutRows();
}

void CleaningBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutRows();
}

// The rows keep their design places while their labels fit on one line. A label
// wider than the box wraps rather than being cut, and what it grows moves the
// rows and buttons below it down; the box grows with them.
void CleaningBox::layoutRows()
{
    const int left = Twips::toPixelsX(480);
    const int oneLine = Twips::toPixelsY(195);
    int shift = 0;
    for (const Row& r : m_rows) {
        r.box->move(r.box->x(), Twips::toPixelsY(r.boxTop) + shift);
        QLabel* label = r.label;
        const QMargins m = label->contentsMargins();
        const int natural = label->fontMetrics().horizontalAdvance(label->text()) + m.left() + m.right() + 1;
        const int room = this->width() - left;
        // With no room to the right of the label's left edge, as before the box has a real width,
        // the label keeps its natural width and does not wrap.
        const int width = room > 0 ? qMin(natural, room) : natural;
        const int single = qMax(oneLine, label->fontMetrics().height() + m.top() + m.bottom());
        const int height = width < natural ? qMax(single, label->heightForWidth(width)) : single;
        label->setGeometry(left, Twips::toPixelsY(r.labelTop) + shift, width, height);
        // Only the growth over one line is passed on: if one line takes 13 pixels and the wrapped
        // text 26, everything below moves down by 13.
        shift += height - single;
    }
    btnCleanAll->move(btnCleanAll->x(), Twips::toPixelsY(1740) + shift);
    btnCleanSel->move(btnCleanSel->x(), Twips::toPixelsY(2205) + shift);
    const int boxHeight = Twips::toPixelsY(kDesignHeight) + shift;
    // setFixedHeight can lead back here through resizeEvent. The shift depends on width and text,
    // not on height, so the second pass finds the height already right and stops.
    if (boxHeight != height()) {
        setFixedHeight(boxHeight);
        // The history tree below follows the box's new height.
        if (parentWidget() && parentWidget() == m_frame.picTab[2])
            m_frame.picTab_Resize(2);
    }
}

void CleaningBox::paintEvent(QPaintEvent*) { Picture4_Paint(); }

void CleaningBox::Picture4_Paint() { m_frame.MyPaintPicture(m_frame.Picture2, this); }

// Serves all five boxes, not just the address one, and clean's completion callback also calls it
// to work out the button state afresh.
void CleaningBox::chkManAddress_Click()
{
    btnCleanSel->setEnabled(chkManAddress->isChecked() || chkManSearch->isChecked() || chkManCookies->isChecked()
                            || chkManHistory->isChecked() || chkManTemp->isChecked());
}

void CleaningBox::btnCleanAll_Click() { clean(true); }
void CleaningBox::btnCleanSel_Click() { clean(false); }

void CleaningBox::clean(bool all)
{
    btnCleanAll->setEnabled(false);
    btnCleanSel->setEnabled(false);
    // The ticks are read here, before cleaning starts. When everything is to be cleaned they are
    // ignored.
    const PrivacyCleaning::Choice choice = all ? PrivacyCleaning::All()
                                               : PrivacyCleaning::Selected(chkManAddress->isChecked(),
                                                                           chkManSearch->isChecked(),
                                                                           chkManCookies->isChecked(),
                                                                           chkManHistory->isChecked(),
                                                                           chkManTemp->isChecked());
    // On completion the first button is simply enabled, while the second is enabled only if a box
    // is ticked at that moment.
    PrivacyCleaning::CleanManually(m_frame, choice, [this] {
        btnCleanAll->setEnabled(true);
        chkManAddress_Click();
    });
}

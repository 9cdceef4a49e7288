#include "interface/cleaningbox.h"

#include "core/frmmain.h"
#include "interface/privacycleaning.h"
#include "platform/forms/resstrings.h"
#include "platform/forms/twips.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPushButton>

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

namespace {
// The label's own text, whatever it shows while shortened.
const char* const kFullText = "fullText";

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(Twips::toPixelsX(left), Twips::toPixelsY(top), Twips::toPixelsX(width), Twips::toPixelsY(height));
}
} // namespace

CleaningBox::CleaningBox(frmMain& frame, QWidget* parent) : QWidget(parent), m_frame(frame)
{
    setObjectName("Picture4");
    setFixedHeight(Twips::toPixelsY(kDesignHeight));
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
        auto* label = new ClickLabel(LoadResString(r.id).value_or(QString::number(r.id)), this);
        label->setObjectName(r.labelName);
        label->adjustSize();
        label->move(Twips::toPixelsX(480), Twips::toPixelsY(r.labelTop));
        label->setFixedHeight(qMax(label->height(), Twips::toPixelsY(195)));
        label->setProperty(kFullText, label->text());
        // A label toggles its box as a click on the box would.
        connect(label, &ClickLabel::clicked, box, [box] { box->setChecked(!box->isChecked()); });
        connect(box, &QCheckBox::toggled, this, &CleaningBox::chkManAddress_Click);
        *r.box = box;
        *r.label = label;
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
}

void CleaningBox::paintEvent(QPaintEvent*) { Picture4_Paint(); }

void CleaningBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitLabels();
}

void CleaningBox::fitLabels()
{
    for (ClickLabel* label : {Label3, Label4, Label5, Label6, Label7}) {
        const QString full = label->property(kFullText).toString();
        const QFontMetrics metrics(label->font());
        const int room = qMax(0, width() - label->x());
        const bool fits = metrics.horizontalAdvance(full) <= room;
        label->setText(fits ? full : metrics.elidedText(full, Qt::ElideRight, room));
        label->setToolTip(fits ? QString() : full);
        label->setFixedWidth(room);
    }
}

void CleaningBox::Picture4_Paint() { m_frame.MyPaintPicture(m_frame.Picture2, this); }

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
    const PrivacyCleaning::Choice choice = all ? PrivacyCleaning::All()
                                               : PrivacyCleaning::Selected(chkManAddress->isChecked(),
                                                                           chkManSearch->isChecked(),
                                                                           chkManCookies->isChecked(),
                                                                           chkManHistory->isChecked(),
                                                                           chkManTemp->isChecked());
    PrivacyCleaning::CleanManually(m_frame, choice, [this] {
        btnCleanAll->setEnabled(true);
        chkManAddress_Click();
    });
}

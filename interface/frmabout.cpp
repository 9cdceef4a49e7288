/*
 * Draws an emblem in code, lays it out beside two selectable text labels and an OK button, and
 * closes the box when OK is clicked. The constructor creates the widgets and keeps the outer
 * layout in m_column. Form_Load later widens that same layout to fit the window title, so the
 * constructor must have set it by then.
 */
#include "frmabout.h"

#include "interface/drawnpicture.h"
#include "platform/forms/forms.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The product's emblem: a globe behind a row of tabs.
QPixmap productPicture(int size)
{
    // Every coordinate and nearly every pen width is a fraction of s, so the picture keeps its
    // proportions at any size.
    return DrawnPicture::Square(size, [](QPainter& p, qreal s) {
        const QPointF centre(s * 0.5, s * 0.54);
        const qreal r = s * 0.4;

        // The gradient starts up and to the left of the globe's centre, which puts the highlight
        // there and the dark blue at the lower right.
        QRadialGradient sea(centre - QPointF(r * 0.4, r * 0.4), r * 1.5);
        sea.setColorAt(0, QColor(150, 205, 250));
        sea.setColorAt(1, QColor(25, 85, 170));
        p.setPen(QPen(QColor(20, 55, 110), s / 40.0));
        p.setBrush(sea);
        p.drawEllipse(centre, r, r);

        // Meridians and parallels.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 150), s / 64.0));
        // Only the horizontal radius shrinks, so these ellipses still meet the outline at both
        // poles.
        for (qreal k : {0.35, 0.7})
            p.drawEllipse(centre, r * k, r);
        p.drawLine(QPointF(centre.x(), centre.y() - r), QPointF(centre.x(), centre.y() + r));
        for (qreal k : {-0.5, 0.0, 0.5}) {
            const qreal y = centre.y() + r * k;
            // Half the chord at that height, so the line ends on the outline: k = 0.5 gives about
            // 0.87 r, k = 0 the full r.
            const qreal half = r * std::sqrt(1 - k * k);
            p.drawLine(QPointF(centre.x() - half, y), QPointF(centre.x() + half, y));
        }

        // Three tabs across the top, the front one lit.
        const qreal tabW = s * 0.3;
        const qreal tabH = s * 0.16;
        // Drawn from right to left, because neighbours overlap by a tenth of a tab and the lit
        // one, i = 0, must end on top. Left edges fall at 0.05, 0.32 and 0.59 of s.
        for (int i = 2; i >= 0; --i) {
            const QRectF tab(s * 0.05 + i * tabW * 0.9, s * 0.04, tabW, tabH);
            QPainterPath path;
            path.moveTo(tab.bottomLeft());
            path.lineTo(tab.left() + tabW * 0.15, tab.top());
            path.lineTo(tab.right() - tabW * 0.15, tab.top());
            path.lineTo(tab.bottomRight());
            path.closeSubpath();
            p.setPen(QPen(QColor(90, 90, 90), s / 64.0));
            p.setBrush(i == 0 ? QColor(255, 210, 80) : QColor(225, 225, 230));
            p.drawPath(path);
        }
    });
}

} // namespace

frmAbout::frmAbout()
{
    setObjectName("frmAbout");
    SetTag("9000");

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(productPicture(64));
    lblProduct = new QLabel("100", this);
    lblProduct->setObjectName("lblProduct");
    QFont big = lblProduct->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    lblProduct->setFont(big);
    lblVersion = new QLabel("107", this);
    lblVersion->setObjectName("lblVersion");
    for (QLabel* l : {lblProduct, lblVersion})
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);

    cmdOK = new QPushButton("111", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setProperty("Tag", "111");
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    auto* texts = new QVBoxLayout;
    texts->addWidget(lblProduct);
    texts->addWidget(lblVersion);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    m_column = new QVBoxLayout(this);
    m_column->addLayout(top);
    m_column->addLayout(buttons);
    // Holds the dialog at the layout's size hint: the user cannot resize it, and it follows when
    // Form_Load widens the column.
    m_column->setSizeConstraint(QLayout::SetFixedSize);
}

void frmAbout::Form_Load()
{
    // Runs first, so that the title measured below is the one the base class leaves.
    ProgramDialog::Form_Load();
    // The box's contents are narrower than its caption.
    m_column->addStrut(Forms::CaptionWidth(this, windowTitle()));
}

void frmAbout::cmdOK_Click() { Unload(); }

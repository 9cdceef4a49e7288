#include "frmsplash.h"

#include "core/globals.h"
#include "core/strings.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

frmSplash::frmSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), Form(this)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Never above a question of the start: it stands where they appear.
    qApp->installEventFilter(this);
    SetTag("-1");
    setFixedSize(420, 240);
    lblProduct = new QLabel("100", this);
    lblProduct->setObjectName("lblProduct");
    lblVersion = new QLabel("109", this);
    lblVersion->setObjectName("lblVersion");
    QFont big = lblProduct->font();
    big.setPointSize(26);
    big.setBold(true);
    lblProduct->setFont(big);
    // White on the drawn field; a label paints no background of its own. A
    // palette, not a style sheet: that would make the start set up Qt's
    // style-sheet machinery for two labels.
    for (QLabel* l : {lblProduct, lblVersion}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(pal);
        l->setAutoFillBackground(false);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->addStretch();
    layout->addWidget(lblProduct);
    layout->addWidget(lblVersion);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

frmSplash::~frmSplash() { qApp->removeEventFilter(this); }

bool frmSplash::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    const auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w == this || !w->isWindow())
        return false;
    if (event->type() == QEvent::Show && w->isModal()) {
        m_hiddenForDialog = m_hiddenForDialog || isVisible();
        hide();
    } else if (event->type() == QEvent::Hide && m_hiddenForDialog) {
        // Back once the last one has gone (the modal state ends after the event).
        QTimer::singleShot(0, this, [this] {
            if (!m_hiddenForDialog || IsUnloading() || QApplication::activeModalWidget())
                return;
            m_hiddenForDialog = false;
            show();
        });
    }
    return false;
}

void frmSplash::Form_Load()
{
    LoadFormStrings(this);
    NoModalDialog = false;
}

bool frmSplash::Form_Unload()
{
    NoModalDialog = true;
    return false;
}

void frmSplash::paintEvent(QPaintEvent*)
{
    // A night-blue field with a stylised globe and a tab outline.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, height());
    bg.setColorAt(0, QColor(18, 44, 92));
    bg.setColorAt(1, QColor(6, 16, 38));
    p.fillRect(rect(), bg);
    const QPointF c(90, 95);
    QRadialGradient globe(c + QPointF(-15, -15), 70);
    globe.setColorAt(0, QColor(120, 200, 255));
    globe.setColorAt(1, QColor(20, 90, 170));
    p.setPen(Qt::NoPen);
    p.setBrush(globe);
    p.drawEllipse(c, 55, 55);
    p.setPen(QPen(QColor(255, 255, 255, 140), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 55, 22);
    p.drawEllipse(c, 22, 55);
    p.drawLine(c - QPointF(55, 0), c + QPointF(55, 0));
    QPainterPath tab;
    tab.moveTo(170, 70);
    tab.lineTo(185, 45);
    tab.lineTo(285, 45);
    tab.lineTo(300, 70);
    p.setPen(QPen(QColor(255, 200, 60), 3));
    p.drawPath(tab);
    p.drawLine(QPointF(150, 70), QPointF(400, 70));
}

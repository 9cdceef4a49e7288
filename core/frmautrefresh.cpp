/*
 * Lets the user read and set the auto-refresh period of a document. The text box and the scroll
 * bar mirror each other through their change signals, and the scroll bar holds the last accepted
 * number, which the text box falls back on. Form_Load fills in the document's period, and
 * cmdOK_Click hands the number back to the document.
 */
#include "frmautrefresh.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "platform/storage/vbconvert.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// Shown when the document has no auto-refresh running.
const QString kDefaultPeriod = QStringLiteral("100");

frmDocument* frameActiveDocument() { return fMain ? fMain->ActiveDocument() : nullptr; }
} // namespace

frmAutRefresh::frmAutRefresh()
    : ActiveDocument(frameActiveDocument), Beep([] { QApplication::beep(); })
{
    setObjectName("frmAutRefresh");
    SetTag("6500");

    Frame1 = new QGroupBox("6501", this);
    Frame1->setObjectName("Frame1");
    Frame1->setProperty("Tag", "6501");
    Label1 = new QLabel("6502", Frame1);
    Label1->setObjectName("Label1");
    txtInterval = new QLineEdit(Frame1);
    txtInterval->setObjectName("txtInterval");
    VScroll1 = new QScrollBar(Qt::Vertical, Frame1);
    VScroll1->setObjectName("VScroll1");
    // txtInterval_Change reads these bounds back to decide which numbers it accepts, so a new
    // range here changes the check as well.
    VScroll1->setRange(0, 32767);
    VScroll1->setSingleStep(1);
    Label2 = new QLabel("6503", Frame1);
    Label2->setObjectName("Label2");
    connect(txtInterval, &QLineEdit::textChanged, this, [this] { txtInterval_Change(); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });

    QHBoxLayout* buttons = makeOkCancel(cmdOK, "cmdOK", cmdCancel, "cmdCancel");
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    auto* frameLayout = new QHBoxLayout(Frame1);
    frameLayout->addWidget(Label1);
    frameLayout->addWidget(txtInterval, 1);
    frameLayout->addWidget(VScroll1);
    frameLayout->addWidget(Label2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
}

void frmAutRefresh::Form_Load()
{
    ProgramDialog::Form_Load();
    const frmDocument* doc = ActiveDocument ? ActiveDocument() : nullptr;
    const int period = doc ? doc->AutoRefreshSeconds() : 0;
    // Setting the text fires txtInterval_Change, which moves the scroll bar along; it needs no
    // setting of its own.
    txtInterval->setText(period > 0 ? QString::number(period) : kDefaultPeriod);
    // The whole number selected, ready to be typed over.
    txtInterval->setFocus();
    txtInterval->selectAll();
}

void frmAutRefresh::txtInterval_Change()
{
    // Runs on each keystroke. With 4000 in the box, one more 0 makes 40000, which is above 32767:
    // the scroll bar still stands at 4000, so the box goes back to that.
    const auto value = VbConvert::CInt(txtInterval->text());
    if (value && *value >= VScroll1->minimum() && *value <= VScroll1->maximum()) {
        VScroll1->setValue(*value);
        return;
    }
    if (Beep)
        Beep();
    // This enters the handler a second time, now with a number in range that the scroll bar
    // already has, so the exchange ends there.
    txtInterval->setText(QString::number(VScroll1->value()));
}

void frmAutRefresh::VScroll1_Change()
{
    // Also reached from txtInterval_Change through setValue; the comparison keeps the two handlers
    // from rewriting what the user has just typed.
    const QString text = QString::number(VScroll1->value());
    // Rewriting an equal text would only move the caret.
    if (txtInterval->text() != text)
        txtInterval->setText(text);
}

void frmAutRefresh::cmdOK_Click()
{
    const auto seconds = VbConvert::CInt(txtInterval->text());
    frmDocument* doc = ActiveDocument ? ActiveDocument() : nullptr;
    // Below 1 second the auto-refresh stops.
    if (seconds && doc)
        doc->SetAutoRefresh(*seconds < 1 ? 0 : int(*seconds));
    // The dialog closes in every case, also when no document is there to take the period.
    Unload();
}

void frmAutRefresh::cmdCancel_Click() { Unload(); }

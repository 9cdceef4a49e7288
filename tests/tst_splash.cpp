// The splash as a person sees it: the product's name and version in white over
// the drawn field, the labels painting no background of their own.
#include "support/testmain.h"

#include "core/frmsplash.h"
#include "platform/forms/resstrings.h"

#include <QLabel>

class TestSplash : public QObject
{
    Q_OBJECT
private slots:
    void textIsWhiteOverTheDrawnField();
};

void TestSplash::textIsWhiteOverTheDrawnField()
{
    // The product label is checked right after Load and before the window is shown, so its text
    // must be set by then.
    frmSplash splash;
    splash.Load();
    QCOMPARE(splash.lblProduct->text(), *LoadResString(100));
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    const QImage picture = splash.grab().toImage();
    for (QLabel* label : {splash.lblProduct, splash.lblVersion}) {
        // The geometry is relative to the label's parent, so using it as picture coordinates
        // relies on the labels lying directly on the splash and on one picture pixel per widget
        // unit.
        const QRect area = label->geometry();
        QVERIFY(!area.isEmpty());
        const QColor window = label->palette().color(QPalette::Window);
        int white = 0;
        int background = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                // Only exact white counts, so blended glyph edges add nothing.
                white += c == QColor(Qt::white);
                background += c == window;
            }
        QVERIFY2(white > 20, qPrintable(label->objectName()));
        // One single pixel in the palette's window colour fails the label.
        QVERIFY2(background == 0,
                 qPrintable(QStringLiteral("%1: %2 pixels of a background").arg(label->objectName()).arg(background)));
    }
}

TESVARAN_TEST_MAIN(TestSplash)
#include "tst_splash.moc"

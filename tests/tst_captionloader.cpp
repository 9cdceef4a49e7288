// The caption loader over every control kind it knows.
#include "support/testmain.h"

#include "core/strings.h"
#include "platform/forms/forms.h"
#include "platform/forms/vbtimer.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {
// Being a QWidget lets the tests parent controls to the form, and being a Form lets it be passed
// to LoadFormStrings. QWidget must stay first in the base list: bases are built in that order, so
// the widget part already exists when Form receives the pointer.
class TestForm : public QWidget, public Form
{
public:
    TestForm() : QWidget(nullptr), Form(this) {}
};

// Expected texts for the ids noted beside them. The tests write those ids as literal strings, so a
// changed string or id must be updated in both places.
const QString kProduct = "Tesvaran";               // 100
const QString kVersion = "Version 2.0.0025";       // 109
const QString kAddFav = "Add to Favorites...";     // 1079
const QString kOrganize = "Organize Favorites..."; // 1080
} // namespace

// Each test builds a form on the stack, plants string ids in its controls, calls LoadFormStrings
// once and compares the result; child controls are destroyed with the form. Qt Test runs a slot
// ending in _data first, then repeats the slot of the same name for each row. Where the id sits
// depends on the control: in the Tag, in the visible text, in tab data or in a header's user role.
// The idConversions test skips forms and checks the text-to-number rules directly.
class TestCaptionLoader : public QObject
{
    Q_OBJECT
private slots:
    void windowCaption_data();
    void windowCaption();
    void otherKinds_data();
    void otherKinds();
    void labels_data();
    void labels();
    void menus();
    void tabStrip();
    void toolbar();
    void listViewColumns();
    void idConversions_data();
    void idConversions();
};

void TestCaptionLoader::windowCaption_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("caption");
    QTest::newRow("id") << "1120" << "Tesvaran v2.0";
    QTest::newRow("-1 keeps design caption") << "-1" << "design";
    QTest::newRow("empty keeps it") << "" << "design";
    QTest::newRow("non-numeric keeps it") << "abc" << "design";
    QTest::newRow("missing id keeps it") << "4009" << "design";
    // An id that does not fit 16 bits must leave the caption alone, just like text that is no
    // number.
    QTest::newRow("out of 16-bit range") << "70000" << "design";
}

void TestCaptionLoader::windowCaption()
{
    QFETCH(QString, tag);
    QFETCH(QString, caption);
    TestForm f;
    f.SetCaption("design");
    f.SetTag(tag);
    LoadFormStrings(&f);
    QCOMPARE(f.Caption(), caption);
}

void TestCaptionLoader::otherKinds_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tipAfter");
    QTest::newRow("tag id, tooltip 0 kept") << "1079" << "0" << kAddFav << "0";
    QTest::newRow("both ids") << "1079" << "1080" << kAddFav << kOrganize;
    QTest::newRow("leading number") << "1079abc" << "1080 x" << kAddFav << kOrganize;
    // Tag and tooltip are resolved independently: 0 loads no caption, yet tooltip 100 still
    // becomes the product name.
    QTest::newRow("tag 0 keeps caption, tooltip still done") << "0" << "100" << "design" << kProduct;
    // String 100 exists, so dropping the sign would show up here as the product name.
    QTest::newRow("negative tag ignored") << "-100" << "" << "design" << "";
    QTest::newRow("non-numeric") << "xyz" << "tip" << "design" << "tip";
    // 1079.5 lies halfway between 1079 and 1080 and goes to the even one, so the text of 1080 is
    // expected.
    QTest::newRow("fraction rounds to even") << "1079.5" << "" << kOrganize << "";
    QTest::newRow("missing id shows digits") << "4009" << "4009" << "design" << "4009";
}

void TestCaptionLoader::otherKinds()
{
    QFETCH(QString, tag);
    QFETCH(QString, tip);
    QFETCH(QString, caption);
    QFETCH(QString, tipAfter);
    TestForm f;
    auto* button = new QPushButton("design", &f);
    auto* check = new QCheckBox("design", &f);
    auto* frame = new QGroupBox("design", &f);
    // The casts give the braced list a single element type; without them the loop would not
    // compile, as the three pointers differ.
    for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(check), static_cast<QWidget*>(frame)}) {
        w->setProperty("Tag", tag);
        w->setToolTip(tip);
    }
    // A control without a caption still gets its tooltip.
    auto* text = new QLineEdit("typed", &f);
    // Same Tag as the captioned controls, so a row such as 1079 would expose a loader that
    // overwrites what the user typed.
    text->setProperty("Tag", tag);
    text->setToolTip(tip);
    LoadFormStrings(&f);
    QCOMPARE(button->text(), caption);
    QCOMPARE(check->text(), caption);
    QCOMPARE(frame->title(), caption);
    for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(check), static_cast<QWidget*>(frame),
                       static_cast<QWidget*>(text)})
        QCOMPARE(w->toolTip(), tipAfter);
    QCOMPARE(text->text(), QString("typed"));
}

void TestCaptionLoader::labels_data()
{
    QTest::addColumn<QString>("design");
    QTest::addColumn<QString>("after");
    QTest::newRow("id") << "109" << kVersion;
    QTest::newRow("not a number") << "Name:" << "Name:";
    // A label takes its whole caption: a leading number is not enough.
    QTest::newRow("number then text") << "109 x" << "109 x";
    QTest::newRow("missing id") << "4009" << "4009";
}

void TestCaptionLoader::labels()
{
    QFETCH(QString, design);
    QFETCH(QString, after);
    TestForm f;
    // No Tag is set: a label's own caption serves as the id.
    auto* label = new QLabel(design, &f);
    LoadFormStrings(&f);
    QCOMPARE(label->text(), after);
}

void TestCaptionLoader::menus()
{
    TestForm f;
    auto* bar = new QMenuBar(&f);
    QMenu* file = bar->addMenu("1079");
    QAction* item = file->addAction("1080");
    QAction* sep = file->addSeparator();
    // To Qt this is an ordinary action whose text is a dash, unlike the real separator above, and
    // the text must survive loading.
    QAction* dash = file->addAction("-");
    QAction* empty = file->addAction(QString());
    QAction* words = file->addAction("Words");
    LoadFormStrings(&f);
    QCOMPARE(file->title(), kAddFav);
    QCOMPARE(item->text(), kOrganize);
    QVERIFY(sep->isSeparator());
    QCOMPARE(dash->text(), QString("-"));
    QCOMPARE(empty->text(), QString());
    QCOMPARE(words->text(), QString("Words"));
}

void TestCaptionLoader::tabStrip()
{
    TestForm f;
    auto* tabs = new QTabBar(&f);
    tabs->addTab("design0");
    // The tab must already exist, because tab data and tooltip are set by index. The data holds
    // the caption's id and the tooltip holds its own.
    tabs->setTabData(0, "100");
    tabs->setTabToolTip(0, "109");
    tabs->addTab("design1");
    tabs->setTabData(1, "");
    tabs->setTabToolTip(1, "plain");
    LoadFormStrings(&f);
    QCOMPARE(tabs->tabText(0), kProduct);
    QCOMPARE(tabs->tabToolTip(0), kVersion);
    QCOMPARE(tabs->tabText(1), QString("design1"));
    QCOMPARE(tabs->tabToolTip(1), QString("plain"));
}

void TestCaptionLoader::toolbar()
{
    TestForm f;
    auto* bar = new QToolBar(&f);
    QAction* button = bar->addAction("1079");
    button->setToolTip("1080");
    QAction* dropDown = bar->addAction("100"); // a drop-down button is translated too
    // setMenu does not take ownership, so the form is made the menu's parent to have it deleted.
    dropDown->setMenu(new QMenu(&f));
    QAction* sep = bar->addSeparator();
    auto* holder = new QWidgetAction(bar);
    // 109 is a valid id, so unchanged text proves that widget actions are passed over.
    holder->setText("109");
    bar->addAction(holder);
    LoadFormStrings(&f);
    QCOMPARE(button->text(), kAddFav);
    QCOMPARE(button->toolTip(), kOrganize);
    QCOMPARE(dropDown->text(), kProduct);
    QVERIFY(sep->isSeparator());
    QCOMPARE(holder->text(), QString("109"));
}

void TestCaptionLoader::listViewColumns()
{
    TestForm f;
    auto* list = new QTreeWidget(&f);
    // This property marks the tree as a ListView for the loader.
    list->setProperty("ControlKind", "ListView");
    list->setColumnCount(3);
    QTreeWidgetItem* header = list->headerItem();
    // The id travels in the user role while the visible text is a placeholder. Column 1 holds junk
    // between two good ids, so one bad column must not stop those after it.
    header->setData(0, Qt::UserRole, "100");
    header->setText(0, "c0");
    header->setData(1, Qt::UserRole, "junk");
    header->setText(1, "c1");
    header->setData(2, Qt::UserRole, "109");
    header->setText(2, "c2");
    auto* timer = new VbTimer(&f);
    timer->setProperty("Tag", "100");
    LoadFormStrings(&f);
    QCOMPARE(header->text(0), kProduct);
    QCOMPARE(header->text(1), QString("c1"));
    QCOMPARE(header->text(2), kVersion);
    QCOMPARE(Strings::ControlKind(timer), QString("Timer"));
}

void TestCaptionLoader::idConversions_data()
{
    QTest::addColumn<QString>("text");
    // -99999 stands for "no result". It lies outside the 16-bit range, so it cannot be mistaken
    // for a converted id.
    QTest::addColumn<int>("strict"); // -99999: fails
    QTest::addColumn<int>("leading"); // -99999: fails
    QTest::newRow("plain") << "1079" << 1079 << 1079;
    QTest::newRow("blanks around") << " 1079 " << 1079 << 1079;
    // Without any number the strict form fails, whereas the leading form yields 0.
    QTest::newRow("empty") << "" << -99999 << 0;
    QTest::newRow("words") << "abc" << -99999 << 0;
    QTest::newRow("number then words") << "12ab" << -99999 << 12;
    // Halves go to the even neighbour: 2.5 gives 2 and, in the next row, 3.5 gives 4.
    QTest::newRow("half rounds to even") << "2.5" << 2 << 2;
    QTest::newRow("upper half rounds up") << "3.5" << 4 << 4;
    QTest::newRow("16-bit top") << "32767" << 32767 << 32767;
    // One past the top fails in both forms; the leading form does not fall back to 0 as it does
    // for words.
    QTest::newRow("16-bit overflow") << "32768" << -99999 << -99999;
    QTest::newRow("minus one") << "-1" << -1 << -1;
}

void TestCaptionLoader::idConversions()
{
    QFETCH(QString, text);
    QFETCH(int, strict);
    QFETCH(int, leading);
    const auto s = Strings::StrictId(text);
    const auto l = Strings::LeadingId(text);
    QCOMPARE(s ? *s : -99999, strict);
    QCOMPARE(l ? *l : -99999, leading);
}

// The moc include that follows is needed because the Q_OBJECT class is defined in this .cpp rather
// than in a header.
TESVARAN_TEST_MAIN(TestCaptionLoader)
#include "tst_captionloader.moc"

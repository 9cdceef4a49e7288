// Automatic form filling from the stored profile with the real engine: a page
// served here with name, address and card fields is filled when it completes,
// its card fields only once the form-data password was given in this run.
#include "support/testmain.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "platform/browser/wbcustomizer.h"
#include "platform/browser/webbrowser.h"
#include "platform/browser/webenginebackend.h"
#include "platform/storage/passwordhash.h"
#include "platform/storage/settingsstore.h"
#include "platform/system/userfiles.h"
#include "support/framefixture.h"
#include "support/httpserver.h"

#include <QSignalSpy>
#include <QWebEnginePage>

using namespace TestSupport;

namespace {
constexpr int kEngineTimeout = 30000;
const QString kCard = "4929 1234 5678 9012";

const QByteArray kPage = "<html><head><title>order</title></head><body><form>"
                         "<input name='firstname'> <input name='lastname'>"
                         "<input name='address1'> <input name='city'>"
                         "<select name='country'><option value=''>--</option><option value='US'>United States"
                         "</option><option value='UK'>United Kingdom</option></select>"
                         "<input name='card_number'> <input name='cvv_vcode'>"
                         "</form></body></html>";
} // namespace

class TestFormFillEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cardFieldsOnlyWhenUnlocked();

private:
    // The page's fields as "name=value" once the fill has reached them.
    QString fields(frmDocument* doc);
    HttpServer m_http;
};

void TestFormFillEngine::initTestCase()
{
    QVERIFY(m_http.start());
    m_http.addPage("/order.html", kPage);
    SeedQuietStart();
    const QString stored = PasswordHash::make("pw").value();
    SaveSetting("Forms", "AutoFormFill", "True");
    SaveSetting("Forms", "ProtectCreditInfo", "True");
    SaveSetting("Forms", "CreditInfoPassword", stored);
    SettingsStore::Sync();

    // The profile as the Forms page writes it, card data sealed under "pw".
    WBCustomizer::SetCardProtection(true);
    WBCustomizer::SetFormDataPassword("pw");
    WBCustomizer store;
    store.AddField("firstname", "Jane", false);
    store.AddField("lastname", "Smith", false);
    store.AddField("Address1", "1 High St", false);
    store.AddField("Country", "222", false);
    store.AddField("Country", "United Kingdom", false);
    store.AddField("Country", "UK", false);
    store.AddField("City", "London", false);
    store.AddField("card_num", kCard, true);
    store.AddField("vcode", "739", true);
    QVERIFY(store.SaveFields(UserFiles::FormProfileFile()));
    // A new run: nothing given yet.
    WBCustomizer::ForgetFormDataPasswords();
    CreditInfoUnlocked = false;
}

void TestFormFillEngine::cleanupTestCase() { DestroyFrame(); }

QString TestFormFillEngine::fields(frmDocument* doc)
{
    auto* engine = qobject_cast<WebEngineBackend*>(doc->WebBrowser1->Backend());
    if (!engine)
        return "<no engine>";
    QString result;
    bool done = false;
    engine->page()->runJavaScript(
        "Array.prototype.map.call(document.querySelectorAll('input, select'),"
        " function (e) { return e.name + '=' + e.value; }).join('|')",
        [&](const QVariant& v) {
            result = v.toString();
            done = true;
        });
    if (!QTest::qWaitFor([&] { return done; }, kEngineTimeout))
        return "<no answer>";
    return result;
}

void TestFormFillEngine::cardFieldsOnlyWhenUnlocked()
{
    fMain = new frmMain();
    fMain->Load();
    fMain->show();
    QVERIFY(AutoFormFill);
    QVERIFY(ProtectCreditInfo);

    const QString filledBase = "firstname=Jane|lastname=Smith|address1=1 High St|city=London|country=UK";
    fMain->LoadNewDoc(m_http.url("/order.html").toString());
    frmDocument* doc = fMain->ActiveDocument();
    QVERIFY(doc);
    QSignalSpy complete(doc->WebBrowser1, &WebBrowser::DocumentComplete);
    QVERIFY(complete.wait(kEngineTimeout));
    QTRY_COMPARE_WITH_TIMEOUT(fields(doc), filledBase + "|card_number=|cvv_vcode=", kEngineTimeout);

    // The password given (as the form-data password dialog does): pages that
    // complete from now on get the card data too.
    CreditInfoUnlocked = true;
    WBCustomizer::SetFormDataPassword("pw");
    fMain->LoadNewDoc(m_http.url("/order.html").toString());
    frmDocument* second = fMain->ActiveDocument();
    QVERIFY(second && second != doc);
    QSignalSpy secondComplete(second->WebBrowser1, &WebBrowser::DocumentComplete);
    QVERIFY(secondComplete.wait(kEngineTimeout));
    QTRY_COMPARE_WITH_TIMEOUT(fields(second), filledBase + "|card_number=" + kCard + "|cvv_vcode=739",
                              kEngineTimeout);

    while (frmDocument* d = fMain->DocumentAt(1)) {
        QPointer<frmDocument> gone(d);
        d->Unload();
        QTRY_VERIFY(!gone);
    }
}

TESVARAN_TEST_MAIN(TestFormFillEngine)
#include "tst_formfillengine.moc"

/*
 * Keeps a list of named form fields in one checked file, fills pages from it, and gives access to
 * the page's Flash elements, zoom, travel log and visited addresses. Credit values sit apart from
 * their entries in a card block, which may be sealed under a password. Passwords, derived keys and
 * a generation counter are shared by the whole process; each object holds its own entries and,
 * while no password opens it, the sealed block. Reading, filling and saving first try that block
 * again if the passwords have changed. Page work goes to the browser control as a script with JSON
 * data, and its result comes back through a callback.
 */
#include "platform/browser/wbcustomizer.h"

#include "platform/storage/passwordhash.h"
#include "platform/browser/webbrowser.h"
#include "platform/system/libcrypto.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QUrl>

#include <climits>
#include <cstring>
#include <optional>

// form.bin, version 1. Integers are big-endian; a text is a u32 byte count and
// that many UTF-8 bytes.
//
//   "TSVFORM\0"  u16 version
//   u32 n, then n entries:  u8 flags (1 = credit), text name,
//                           then u32 card index (credit) or text value
//   u8 card block kind:  0 none
//                        1 clear:   u32 m, m texts
//                        2 sealed:  u32 PBKDF2 iterations, 16-byte salt,
//                                   12-byte nonce, u32 length, ciphertext,
//                                   16-byte tag (AES-256-GCM; the plaintext is
//                                   a clear block's u32 m, m texts)
//   32 bytes: SHA-256 of everything before
namespace {

// Exactly eight bytes, the last one a NUL, so code that builds a QByteArray from it must pass the
// length: a plain C-string conversion would stop after seven.
constexpr char kMagic[8] = {'T', 'S', 'V', 'F', 'O', 'R', 'M', '\0'};
constexpr quint16 kVersion = 1;
// A bit in the entry's flags byte, tested with a mask; LoadFields ignores the other bits.
constexpr quint8 kCredit = 1;
// These numbers are written to disk, so changing one would make existing files unreadable or
// misread.
enum : quint8 { kNoBlock = 0, kClearBlock = 1, kSealedBlock = 2 };
constexpr int kSaltBytes = 16;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
constexpr int kKeyBytes = 32;
constexpr int kHashBytes = 32;
// 16 MiB, 16,777,216 bytes. LoadFields refuses a larger file before reading it into memory.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
// Binds a sealed block to this format (and not to the entries around it, so a
// block kept locked can be written back next to changed entries).
const QByteArray kAad = QByteArray(kMagic, 8) + "card block v1";

// --- bytes in and out ---------------------------------------------------------

class Writer
{
public:
    void u8(quint8 v) { m_out.append(char(v)); }
    void u16(quint16 v)
    {
        // High byte first: 0x0105 is written as 01 05. u32 builds on this and sends its upper half
        // first, so 0x00000105 becomes 00 00 01 05.
        u8(quint8(v >> 8));
        u8(quint8(v));
    }
    void u32(quint32 v)
    {
        u16(quint16(v >> 16));
        u16(quint16(v));
    }
    void bytes(const QByteArray& b) { m_out.append(b); }
    void text(const QString& s)
    {
        // The count is taken from the encoded bytes, not from the QString's length: "é" is one
        // QChar but two UTF-8 bytes and is written as 00 00 00 02 C3 A9.
        const QByteArray utf8 = s.toUtf8();
        u32(quint32(utf8.size()));
        bytes(utf8);
    }
    // A writable reference, so that SaveFields can hash the buffer, write it out and then wipe it
    // in place.
    QByteArray& data() { return m_out; }

private:
    QByteArray m_out;
};

// Reads what Writer produces. A failure is sticky: once a read runs past the end, every later read
// gives zero or an empty value, so callers can parse a whole structure and check ok() once at the
// end. The loops still check ok() on each pass, since a count from the file may be huge. The input
// is held by reference and must outlive the Reader.
class Reader
{
public:
    explicit Reader(const QByteArray& in) : m_in(in) {}
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos == m_in.size(); }
    quint8 u8()
    {
        if (!need(1))
            return 0;
        return quint8(m_in[m_pos++]);
    }
    quint16 u16()
    {
        // The high half is read in a statement of its own because C++ does not fix the order in
        // which the operands of | are evaluated; two reads in one expression could swap the bytes.
        const quint16 hi = u8();
        return quint16((hi << 8) | u8());
    }
    quint32 u32()
    {
        const quint32 hi = u16();
        return (hi << 16) | u16();
    }
    QByteArray bytes(qint64 n)
    {
        if (n < 0 || !need(n))
            return {};
        const QByteArray b = m_in.mid(m_pos, n);
        m_pos += n;
        return b;
    }
    QString text()
    {
        const quint32 n = u32();
        // An impossible length needs no check here: bytes() refuses it, the result is an empty
        // string and ok() turns false.
        return QString::fromUtf8(bytes(qint64(n)));
    }

private:
    bool need(qint64 n)
    {
        // Compares with what is left instead of adding n to the position, so a large n cannot
        // overflow. With 10 bytes read to position 6, n = 4 passes and n = 5 fails.
        if (m_ok && n <= m_in.size() - m_pos)
            return true;
        m_ok = false;
        return false;
    }
    const QByteArray& m_in;
    qint64 m_pos = 0;
    bool m_ok = true;
};

// The plaintext layout shared by clear and sealed blocks. The values "12" and "3" take 4 + (4 + 2)
// + (4 + 1) = 15 bytes.
QByteArray encodeValues(const QStringList& values)
{
    Writer w;
    w.u32(quint32(values.size()));
    for (const QString& v : values)
        w.text(v);
    return w.data();
}

// The inverse of encodeValues. Bytes left over after the last text make the result nullopt just as
// missing ones do, so a block is taken whole or not at all.
std::optional<QStringList> decodeValues(const QByteArray& plain)
{
    Reader r(plain);
    const quint32 n = r.u32();
    QStringList values;
    for (quint32 i = 0; i < n && r.ok(); ++i)
        values.append(r.text());
    if (!r.ok() || !r.atEnd())
        return std::nullopt;
    return values;
}

// --- the form-data password and the card block ---------------------------------

struct KeyState {
    bool protect = false;
    QStringList passwords; // most recent first
    // Goes up whenever the passwords change. A WBCustomizer remembers the value at which it last
    // tried its sealed block and tries again once the two differ.
    int generation = 0;
    struct Derived {
        QString password;
        QByteArray salt;
        int iterations;
        QByteArray key;
    };
    // Cache of finished derivations, newest first. Password, salt and iteration count must all
    // match for a key to be used again.
    QList<Derived> derived;
};

void wipe(QByteArray& b)
{
    // explicit_bzero rather than memset, because a compiler may drop a memset on a buffer that is
    // discarded right afterwards.
    if (!b.isEmpty())
        ::explicit_bzero(b.data(), size_t(b.size()));
    b.clear();
}

// Overwrites this copy of a text (data() detaches it from copies held elsewhere).
void wipe(QString& s)
{
    if (!s.isEmpty())
        ::explicit_bzero(s.data(), size_t(s.size()) * sizeof(QChar));
    s.clear();
}

// The passwords and keys given in this run; wiped when the process ends.
struct KeptKeys : KeyState {
    ~KeptKeys()
    {
        for (QString& p : passwords)
            wipe(p);
        for (auto& d : derived) {
            wipe(d.key);
            wipe(d.password);
        }
    }
};

KeyState& keys()
{
    // Built on first use and destroyed at normal process exit, when the destructor above wipes it.
    // Every WBCustomizer in the process sees the same passwords and protection setting.
    static KeptKeys state;
    return state;
}

// Turns a password into the 32-byte AES key by PBKDF2 with HMAC-SHA-256. The cache is searched
// first, because the derivation is slow by design and openSealed may run it once per password.
// Gives nullopt when the library cannot be loaded or the derivation fails.
std::optional<QByteArray> deriveKey(const QString& password, const QByteArray& salt, int iterations)
{
    KeyState& st = keys();
    for (const auto& d : st.derived)
        if (d.iterations == iterations && d.salt == salt && d.password == password)
            return d.key;
    const LibCrypto::Functions* c = LibCrypto::Get();
    if (!c)
        return std::nullopt;
    const QByteArray pw = password.toUtf8();
    QByteArray key(kKeyBytes, '\0');
    if (c->PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                             int(salt.size()), iterations, c->EVP_sha256(), kKeyBytes,
                             reinterpret_cast<unsigned char*>(key.data()))
        != 1)
        return std::nullopt;
    // A few keys are kept so that every document's helper does not derive again.
    st.derived.prepend({password, salt, iterations, key});
    // Keeps the eight newest derivations; a ninth pushes out the oldest. A cache hit does not move
    // its entry forward, so age counts here, not last use. Key and password are wiped before the
    // entry is dropped.
    while (st.derived.size() > 8) {
        wipe(st.derived.last().key);
        wipe(st.derived.last().password);
        st.derived.removeLast();
    }
    return key;
}

// Made only once the library has been loaded (lib is never null).
struct CipherCtx {
    const LibCrypto::Functions& lib;
    // Uses lib, so lib must stay declared above it: members are initialised in order of
    // declaration. The pointer is null when allocation fails, which callers check; the free
    // function accepts null.
    EVP_CIPHER_CTX* ctx = lib.EVP_CIPHER_CTX_new();
    ~CipherCtx() { lib.EVP_CIPHER_CTX_free(ctx); }
    explicit CipherCtx(const LibCrypto::Functions& functions) : lib(functions) {}
    // A copy would free the same context twice.
    CipherCtx(const CipherCtx&) = delete;
    CipherCtx& operator=(const CipherCtx&) = delete;
};

const unsigned char* uc(const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); }
// The writable overload calls data(), which detaches, so OpenSSL writes into a buffer that belongs
// to this QByteArray alone.
unsigned char* uc(QByteArray& b) { return reinterpret_cast<unsigned char*>(b.data()); }

// Encrypts under the most recent password and returns the block without its kind byte. It gives
// nullopt when no password was given, the library is not there or any step fails, so a caller
// never gets a partly built block.
std::optional<QByteArray> seal(const QByteArray& plain)
{
    const KeyState& st = keys();
    const LibCrypto::Functions* lib = LibCrypto::Get();
    if (st.passwords.isEmpty() || !lib)
        return std::nullopt;
    QByteArray salt(kSaltBytes, '\0');
    QByteArray nonce(kNonceBytes, '\0');
    // Salt and nonce are drawn anew for each block. GCM must not use the same nonce twice with one
    // key, and the new salt already leads to a new key. It also means that each save derives once;
    // opening the same block later in this process can then find that key in the cache.
    if (lib->RAND_bytes(uc(salt), kSaltBytes) != 1 || lib->RAND_bytes(uc(nonce), kNonceBytes) != 1)
        return std::nullopt;
    const int iterations = PasswordHash::kDefaultIterations;
    const auto key = deriveKey(st.passwords.first(), salt, iterations);
    CipherCtx c(*lib);
    if (!key || !c.ctx)
        return std::nullopt;
    QByteArray cipher(plain.size() + 16, '\0');
    QByteArray tag(kTagBytes, '\0');
    int len = 0;
    int total = 0;
    // The order matters to OpenSSL: choose the cipher, set the nonce length, then give key and
    // nonce, then the associated data (an update with no output buffer), then the plaintext. The
    // && chain in reverse, joined by ||, stops at the first step that fails.
    if (lib->EVP_EncryptInit_ex(c.ctx, lib->EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || lib->EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1
        || lib->EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, uc(*key), uc(nonce)) != 1
        || lib->EVP_EncryptUpdate(c.ctx, nullptr, &len, uc(kAad), int(kAad.size())) != 1
        || lib->EVP_EncryptUpdate(c.ctx, uc(cipher), &len, uc(plain), int(plain.size())) != 1)
        return std::nullopt;
    total = len;
    // The tag exists only after the final step, so it is fetched last. GCM does not pad: 15 bytes
    // of plaintext give 15 bytes of ciphertext, and the spare room is cut off below.
    if (lib->EVP_EncryptFinal_ex(c.ctx, uc(cipher) + total, &len) != 1
        || lib->EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes, uc(tag)) != 1)
        return std::nullopt;
    total += len;
    cipher.truncate(total);
    Writer w;
    w.u32(quint32(iterations));
    w.bytes(salt);
    w.bytes(nonce);
    w.u32(quint32(cipher.size()));
    w.bytes(cipher);
    w.bytes(tag);
    return w.data();
}

// The sealed block's parts; nullopt when it is malformed.
struct SealedParts {
    int iterations;
    QByteArray salt, nonce, cipher, tag;
};

// Reads the parts in the order seal() wrote them and leaves the Reader just behind the tag, so the
// caller can check that nothing follows.
std::optional<SealedParts> splitSealed(Reader& r)
{
    SealedParts p;
    const quint32 iterations = r.u32();
    p.salt = r.bytes(kSaltBytes);
    p.nonce = r.bytes(kNonceBytes);
    p.cipher = r.bytes(qint64(r.u32()));
    p.tag = r.bytes(kTagBytes);
    // The iteration count comes from the file, so it is held between 1 and kMaxIterations. This
    // bounds the time a derivation can take and makes the cast to int below lossless.
    if (!r.ok() || iterations < 1 || iterations > quint32(PasswordHash::kMaxIterations))
        return std::nullopt;
    p.iterations = int(iterations);
    return p;
}

// Decrypts with one key; a wrong password shows up as a tag mismatch in the final step. The steps
// mirror seal(), including the same associated data, without which no tag would match.
std::optional<QByteArray> openWith(const SealedParts& p, const QByteArray& key)
{
    const LibCrypto::Functions* lib = LibCrypto::Get();
    if (!lib)
        return std::nullopt;
    CipherCtx c(*lib);
    if (!c.ctx)
        return std::nullopt;
    QByteArray plain(p.cipher.size() + 16, '\0');
    // A copy, because the control call takes a pointer to writable memory.
    QByteArray tag = p.tag;
    int len = 0;
    int total = 0;
    if (lib->EVP_DecryptInit_ex(c.ctx, lib->EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || lib->EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1
        || lib->EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, uc(key), uc(p.nonce)) != 1
        || lib->EVP_DecryptUpdate(c.ctx, nullptr, &len, uc(kAad), int(kAad.size())) != 1
        || lib->EVP_DecryptUpdate(c.ctx, uc(plain), &len, uc(p.cipher), int(p.cipher.size())) != 1)
        return std::nullopt;
    total = len;
    // The tag must be set before the final step, which is where it is checked. Until then the
    // bytes in plain are unverified output, so they are wiped and not returned when the check
    // fails.
    if (lib->EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagBytes, uc(tag)) != 1
        || lib->EVP_DecryptFinal_ex(c.ctx, uc(plain) + total, &len) != 1) {
        wipe(plain);
        return std::nullopt;
    }
    plain.truncate(total + len);
    return plain;
}

// Tries every password given in this run.
std::optional<QStringList> openSealed(const QByteArray& sealed)
{
    Reader r(sealed);
    const auto parts = splitSealed(r);
    if (!parts || !r.atEnd())
        return std::nullopt;
    // The newest password comes first, as the one most likely to fit. deriveKey changes the cache
    // but not the password list, so the loop's range stays valid. A failed derivation or a
    // plaintext that does not decode moves on to the next password.
    for (const QString& password : keys().passwords) {
        const auto key = deriveKey(password, parts->salt, parts->iterations);
        if (!key)
            continue;
        if (auto plain = openWith(*parts, *key)) {
            auto values = decodeValues(*plain);
            wipe(*plain);
            if (values)
                return values;
        }
    }
    return std::nullopt;
}

// --- the Flash placeholder -------------------------------------------------------

const QString& flashToken()
{
    // Made once per process: 16 random bytes, written as 32 hex digits. If libcrypto cannot supply
    // them, the system generator does.
    static const QString token = [] {
        QByteArray raw(16, '\0');
        const LibCrypto::Functions* lib = LibCrypto::Get();
        if (!lib || lib->RAND_bytes(uc(raw), int(raw.size())) != 1)
            for (char& c : raw)
                c = char(QRandomGenerator::system()->bounded(256));
        return QString::fromLatin1(raw.toHex());
    }();
    return token;
}

QString scriptWithData(const char* body, const QJsonValue& data)
{
    // QJsonDocument holds an array or an object but not a bare value, so the data is wrapped in an
    // array and the outer brackets are cut off again: ["ab"] has 6 characters, and mid(1, 4)
    // leaves "ab" with its quotes. The JSON encoding keeps quotes and backslashes in the data from
    // ending the script's string.
    QJsonArray args{data};
    QString json = QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
    // The array's one element, as a JavaScript expression.
    json = json.mid(1, json.size() - 2);
    return QString::fromUtf8(body).replace(QLatin1String("@DATA@"), json);
}

// Runs in the isolated world. @DATA@ is [{n: lower-case name, v: value}, ...].
const char* const kFillScript = R"JS((function (entries) {
  'use strict';
  var textTypes = { text: 1, email: 1, tel: 1, url: 1, search: 1, number: 1 };
  function shown(el, win) {
    if (!el.getClientRects().length) return false;
    var r = el.getBoundingClientRect();
    if (r.width < 4 || r.height < 4) return false;
    if (r.right + win.scrollX <= 0 || r.bottom + win.scrollY <= 0) return false;
    if (win.getComputedStyle(el).visibility !== 'visible') return false;
    for (var n = el; n && n.nodeType === 1; n = n.parentElement)
      if (parseFloat(win.getComputedStyle(n).opacity) < 0.1) return false;
    return true;
  }
  function candidates(el) {
    var key = (el.getAttribute('name') || el.id || '').toLowerCase();
    if (!key) return [];
    return entries.filter(function (e) { return e.n !== '' && key.indexOf(e.n) >= 0; });
  }
  function defaultIndex(sel) {
    for (var i = 0; i < sel.options.length; i++) if (sel.options[i].defaultSelected) return i;
    return 0;
  }
  function optionFor(sel, value) {
    var v = value.toLowerCase();
    for (var i = 0; i < sel.options.length; i++) {
      var o = sel.options[i];
      if (o.disabled) continue;
      if (o.value.toLowerCase() === v || o.text.trim().toLowerCase() === v) return i;
    }
    return -1;
  }
  function changed(el) {
    el.dispatchEvent(new Event('input', { bubbles: true }));
    el.dispatchEvent(new Event('change', { bubbles: true }));
  }
  function fill(doc, win) {
    var count = 0;
    var fields = doc.querySelectorAll('input, textarea, select');
    for (var i = 0; i < fields.length; i++) {
      var el = fields[i];
      var tag = el.tagName.toLowerCase();
      if (tag === 'input' && !textTypes.hasOwnProperty(el.type)) continue;
      if (el.matches(':disabled')) continue;
      if (tag !== 'select' && (el.readOnly || el.value !== '')) continue;
      if (tag === 'select' && (el.multiple || el.selectedIndex !== defaultIndex(el))) continue;
      if (!shown(el, win)) continue;
      var found = candidates(el);
      if (!found.length) continue;
      if (tag === 'select') {
        for (var k = 0; k < found.length; k++) {
          if (found[k].v === '') continue;
          var idx = optionFor(el, found[k].v);
          if (idx >= 0) {
            if (idx !== el.selectedIndex) { el.selectedIndex = idx; changed(el); count++; }
            break;
          }
        }
      } else if (found[0].v !== '') {
        el.value = found[0].v;
        changed(el);
        count++;
      }
    }
    var frames = doc.querySelectorAll('iframe, frame');
    for (var f = 0; f < frames.length; f++) {
      if (!shown(frames[f], win)) continue;
      var d = null, w = null;
      try { d = frames[f].contentDocument; w = frames[f].contentWindow; } catch (e) { d = null; }
      if (d && w) count += fill(d, w);
    }
    return count;
  }
  return fill(document, window);
})(@DATA@))JS";

// Runs in the isolated world. @DATA@ is the placeholder address.
const char* const kFlashScript = R"JS((function (placeholder) {
  'use strict';
  function isFlash(el) {
    var type = (el.getAttribute('type') || '').toLowerCase();
    if (type.indexOf('shockwave-flash') >= 0 || type.indexOf('futuresplash') >= 0) return true;
    var classid = (el.getAttribute('classid') || '').toLowerCase();
    if (classid.indexOf('d27cdb6e-ae6d-11cf-96b8-444553540000') >= 0) return true;
    var src = (el.getAttribute('data') || el.getAttribute('src') || '').toLowerCase().split(/[?#]/)[0];
    return /\.swf$/.test(src);
  }
  function insideFlash(el) {
    for (var p = el.parentElement; p; p = p.parentElement)
      if ((p.tagName === 'OBJECT' || p.tagName === 'EMBED') && isFlash(p)) return true;
    return false;
  }
  function stop(doc) {
    var count = 0;
    var win = doc.defaultView;
    var found = Array.prototype.slice.call(doc.querySelectorAll('object, embed'));
    found.forEach(function (el) {
      if (!el.parentNode || !isFlash(el) || insideFlash(el)) return;
      var r = el.getBoundingClientRect();
      var box = doc.createElement('div');
      box.style.cssText = 'display:inline-block;box-sizing:border-box;border:1px solid #888;' +
        'background:#eee;color:#333;font:12px sans-serif;text-align:center;cursor:pointer;overflow:hidden';
      box.style.width = Math.max(r.width, 60) + 'px';
      box.style.height = Math.max(r.height, 20) + 'px';
      box.textContent = 'Flash';
      // Only a real click: a page's script cannot make one.
      box.addEventListener('click', function (e) {
        if (!e.isTrusted) return;
        e.preventDefault();
        win.location.href = placeholder;
      }, true);
      el.parentNode.replaceChild(box, el);
      count++;
    });
    var frames = doc.querySelectorAll('iframe, frame');
    for (var f = 0; f < frames.length; f++) {
      var d = null;
      try { d = frames[f].contentDocument; } catch (e) { d = null; }
      if (d) count += stop(d);
    }
    return count;
  }
  return stop(document);
})(@DATA@))JS";

std::function<void(const QVariant&)> countCallback(std::function<void(int)> done)
{
    // The returned function owns its copy of done, which may be empty. A result that is not a
    // number is reported as -1, which keeps it apart from 0, a script that ran and changed
    // nothing.
    return [done](const QVariant& result) {
        if (!done)
            return;
        bool ok = false;
        const int n = result.toInt(&ok);
        done(ok ? n : -1);
    };
}

} // namespace

// --- field store ----------------------------------------------------------------------

void WBCustomizer::SetCardProtection(bool on) { keys().protect = on; }

bool WBCustomizer::CardProtection() { return keys().protect; }

// An empty password is ignored. One given before moves to the front instead of appearing twice, so
// seal() uses it while older passwords can still open older blocks.
void WBCustomizer::SetFormDataPassword(const QString& password)
{
    if (password.isEmpty())
        return;
    KeyState& st = keys();
    st.passwords.removeAll(password);
    st.passwords.prepend(password);
    ++st.generation;
}

// Clears passwords and derived keys for the whole process. Values that an object has already
// unlocked stay in that object; blocks still sealed stay sealed until a fitting password is given
// again.
void WBCustomizer::ForgetFormDataPasswords()
{
    KeyState& st = keys();
    for (QString& p : st.passwords)
        wipe(p);
    st.passwords.clear();
    for (auto& d : st.derived) {
        wipe(d.key);
        wipe(d.password);
    }
    st.derived.clear();
    ++st.generation;
}

void WBCustomizer::ClearFields()
{
    // Card values nobody could see stay available to the next save.
    QList<Retained> locked;
    // The position in the list is kept with each entry, so that SaveFields can put it back where
    // it was.
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].locked)
            locked.append({i, m_entries[i]});
    // Replaced only when this call found locked entries; a second ClearFields on a list without
    // any must not lose those set aside by the first.
    if (!locked.isEmpty())
        m_retained = locked;
    m_entries.clear();
}

void WBCustomizer::AddField(const QString& name, const QString& value, bool isCredit)
{
    // A new value is held in the clear and has no place in a card block yet, hence not locked and
    // index -1. Names are not checked for duplicates; GetField returns the first match.
    m_entries.append({name, value, isCredit, false, -1});
}

bool WBCustomizer::GetField(const QString& name, QString& value) const
{
    // Makes a password given since the last attempt take effect before the lookup. An entry that
    // is still locked is found all the same and gives true with an empty value; Fields() shows the
    // locked flag.
    tryUnlock();
    for (const Entry& e : m_entries) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0) {
            value = e.value;
            return true;
        }
    }
    value.clear();
    return false;
}

QString WBCustomizer::GetField(const QString& name) const
{
    QString value;
    // The result is ignored because GetField clears value when there is no such name; an empty
    // string therefore also stands for a missing field.
    GetField(name, value);
    return value;
}

QList<WBCustomizer::Field> WBCustomizer::Fields() const
{
    tryUnlock();
    QList<Field> fields;
    for (const Entry& e : m_entries)
        fields.append({e.name, e.value, e.isCredit, e.locked});
    return fields;
}

// Opens the kept sealed block if it can and moves its values into the entries. Callable from const
// methods, as it changes when the values are known, not what the list means.
void WBCustomizer::tryUnlock() const
{
    if (m_sealed.isEmpty() || m_triedKeys == keys().generation)
        return;
    // Noted before the attempt, so a failure is not repeated, with its derivation for each
    // password, until the passwords change.
    m_triedKeys = keys().generation;
    const auto values = openSealed(m_sealed);
    if (!values)
        return;
    auto unlock = [&values](Entry& e) {
        if (!e.locked)
            return;
        // The index points into the decrypted list. QList::value gives an empty string for an
        // index beyond its end.
        e.value = values->value(e.cardIndex);
        e.locked = false;
        e.cardIndex = -1;
    };
    for (Entry& e : m_entries)
        unlock(e);
    // Entries set aside by ClearFields refer to the same block and must be resolved now, because
    // the block is dropped next and their indexes would then point at nothing.
    for (Retained& r : m_retained)
        unlock(r.entry);
    m_sealed.clear();
}

// Replaces the list with the file's content. The old state is cleared first, so a failed load
// leaves an empty list. A file that does not exist counts as an empty one and succeeds, and a card
// block that no password opens is no failure either: its entries are loaded as locked.
bool WBCustomizer::LoadFields(const QString& path)
{
    m_entries.clear();
    m_retained.clear();
    m_sealed.clear();
    // The generation starts at 0 and counts up, so -1 stands for "not tried yet".
    m_triedKeys = -1;
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return false;
    const QByteArray data = file.readAll();
    // At least 8 + 32 = 40 bytes, so that the split into body and hash below is valid. The
    // smallest file SaveFields writes has 47: magic 8, version 2, count 4, block kind 1, hash 32.
    if (data.size() < qsizetype(sizeof kMagic) + kHashBytes)
        return false;
    const QByteArray body = data.left(data.size() - kHashBytes);
    // Finds damage and cut-off files before anything is parsed. It uses no key, so it says nothing
    // about who wrote the file.
    if (QCryptographicHash::hash(body, QCryptographicHash::Sha256) != data.right(kHashBytes))
        return false;

    Reader r(body);
    if (r.bytes(sizeof kMagic) != QByteArray(kMagic, sizeof kMagic) || r.u16() != kVersion)
        return false;
    QList<Entry> entries;
    const quint32 n = r.u32();
    for (quint32 i = 0; i < n && r.ok(); ++i) {
        Entry e;
        const quint8 flags = r.u8();
        e.name = r.text();
        e.isCredit = (flags & kCredit) != 0;
        // Capped because cardIndex is an int; a larger number would turn negative and slip past
        // the range check below. A capped index fails that check in any list of values.
        if (e.isCredit)
            e.cardIndex = int(qMin<quint32>(r.u32(), quint32(INT_MAX)));
        else
            e.value = r.text();
        entries.append(e);
    }
    const quint8 kind = r.u8();
    QStringList cardValues;
    QByteArray sealed;
    if (kind == kClearBlock) {
        const quint32 m = r.u32();
        for (quint32 i = 0; i < m && r.ok(); ++i)
            cardValues.append(r.text());
    } else if (kind == kSealedBlock) {
        const auto parts = splitSealed(r);
        if (!parts)
            return false;
        // Put together again from its parts, without the kind byte. This is the form openSealed
        // reads and SaveFields writes back.
        Writer w;
        w.u32(quint32(parts->iterations));
        w.bytes(parts->salt);
        w.bytes(parts->nonce);
        w.u32(quint32(parts->cipher.size()));
        w.bytes(parts->cipher);
        w.bytes(parts->tag);
        sealed = w.data();
    } else if (kind != kNoBlock) {
        return false;
    }
    // The body must be used up exactly. This one check also covers every read above that ran past
    // the end.
    if (!r.ok() || !r.atEnd())
        return false;

    bool locked = false;
    if (kind == kSealedBlock) {
        // Tried only after the whole file has proved well formed, as each password may cost a
        // derivation.
        if (const auto opened = openSealed(sealed))
            cardValues = *opened;
        else
            locked = true;
    }
    for (Entry& e : entries) {
        if (!e.isCredit)
            continue;
        // A locked entry keeps its index, which is its only link to its value in the sealed block.
        // Otherwise the value is copied in and the index is done with; an index past the end
        // rejects the file.
        if (locked) {
            e.locked = true;
        } else {
            if (e.cardIndex >= cardValues.size())
                return false;
            e.value = cardValues[e.cardIndex];
            e.cardIndex = -1;
        }
    }
    // Assigned only now, so no failed check above leaves a half-read list behind.
    m_entries = entries;
    if (locked) {
        m_sealed = sealed;
        // The passwords of this generation have just been tried, so tryUnlock waits for a change.
        m_triedKeys = keys().generation;
    }
    return true;
}

// Writes the entries and one card block. The file has room for a single block, so new card values
// and a block that cannot be opened exclude each other, and the branches below choose. False can
// also mean that the file was written but the new card values were left out.
bool WBCustomizer::SaveFields(const QString& path) const
{
    tryUnlock();
    // Works on a copy: adding and removing entries for the file leaves the object's own list as it
    // is.
    QList<Entry> out = m_entries;
    bool ownCard = false;
    bool anyLocked = false;
    for (const Entry& e : out) {
        ownCard |= e.isCredit && !e.locked;
        anyLocked |= e.locked;
    }
    // Every entry is written in any case; only the card block has to be chosen.
    bool sealOwn = false;
    bool cardDropped = false;
    // True while a block that could not be opened still has entries that need it, either in the
    // list or set aside by ClearFields.
    const bool blockLocked = !m_sealed.isEmpty() && (anyLocked || !m_retained.isEmpty());
    if (ownCard && blockLocked) {
        if (!keys().passwords.isEmpty()) {
            // New card values replace the block that could not be opened, under
            // the key given in this run.
            out.removeIf([](const Entry& e) { return e.locked; });
            anyLocked = false;
            sealOwn = true;
        } else {
            // No key to store them with: the block stays as it was.
            out.removeIf([](const Entry& e) { return e.isCredit && !e.locked; });
            if (!anyLocked)
                for (const Retained& r : m_retained)
                    out.insert(qBound(0, r.position, int(out.size())), r.entry);
            // Makes the code below write the old block back unchanged. The entries set aside are
            // put back only if the list has no locked ones of its own, which would be the same
            // entries again.
            anyLocked = true;
            cardDropped = true;
        }
    } else if (!ownCard && !m_retained.isEmpty() && !anyLocked) {
        // Positions were recorded in rising order, so inserting in that order restores them. With
        // A, B in the list and X, Y kept from positions 1 and 3, X goes in at 1, then Y at 3: A,
        // X, B, Y. A position past the end is pulled back to the end.
        for (const Retained& r : m_retained)
            out.insert(qBound(0, r.position, int(out.size())), r.entry);
        // An empty m_sealed means tryUnlock has opened the block; the entries put back then carry
        // their values and are stored like new ones.
        anyLocked = !m_sealed.isEmpty();
    }

    Writer w;
    w.bytes(QByteArray(kMagic, sizeof kMagic));
    w.u16(kVersion);
    w.u32(quint32(out.size()));
    QStringList cardValues;
    for (const Entry& e : out) {
        w.u8(e.isCredit ? kCredit : 0);
        w.text(e.name);
        if (e.isCredit) {
            // A locked entry keeps its index into the old block; others are numbered as they come,
            // so the first credit entry gets 0 and the next 1, whatever lies between them. The
            // branches above leave just one of the two kinds.
            w.u32(quint32(e.locked ? e.cardIndex : cardValues.size()));
            if (!e.locked)
                cardValues.append(e.value);
        } else {
            w.text(e.value);
        }
    }
    if (anyLocked) {
        w.u8(kSealedBlock);
        // The old bytes go back as they are. Their tag does not cover the entries, so changed
        // names or plain values do not spoil it.
        w.bytes(m_sealed);
    } else if (cardValues.isEmpty()) {
        w.u8(kNoBlock);
    } else if (keys().protect || sealOwn) {
        // sealOwn seals even with protection switched off, because these values take the place of
        // a sealed block. If sealing fails, for instance without a password, the method returns
        // before the file at path is touched.
        QByteArray plain = encodeValues(cardValues);
        const auto sealed = seal(plain);
        wipe(plain);
        if (!sealed)
            return false;
        w.u8(kSealedBlock);
        w.bytes(*sealed);
    } else {
        w.u8(kClearBlock);
        w.bytes(encodeValues(cardValues));
    }
    // The argument is worked out before bytes() appends, so the hash covers everything up to, but
    // not including, itself.
    w.bytes(QCryptographicHash::hash(w.data(), QCryptographicHash::Sha256));

    // QSaveFile writes to a temporary file and puts it in place on commit(), so an earlier return
    // leaves the previous file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set before the first byte is written, so the content is at no time in a file that others may
    // read.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(w.data()) != w.data().size())
        return false;
    const bool ok = file.commit();
    // The buffer may hold card values in the clear.
    wipe(w.data());
    return ok && !cardDropped;
}

// --- the page -------------------------------------------------------------------------

QString WBCustomizer::fillScript(bool skipCredit) const
{
    QJsonArray entries;
    for (const Entry& e : m_entries) {
        // A locked entry has no value to offer, and the script would let its empty value take the
        // place of a later match.
        if (e.locked || (skipCredit && e.isCredit))
            continue;
        // Lower case because the script compares against lower-cased field names. An entry matches
        // when its name occurs anywhere in the field's name or id: "mail" fits "user_email". For
        // text fields the first match in list order counts, so the order of the entries matters.
        entries.append(QJsonObject{{"n", e.name.toLower()}, {"v", e.value}});
    }
    return scriptWithData(kFillScript, entries);
}

bool WBCustomizer::FillForm(bool skipCredit, std::function<void(int)> done)
{
    if (!m_browser)
        return false;
    // Needed here because fillScript reads the entries as they are and does not try the block
    // itself.
    tryUnlock();
    // Credit entries are left out if either the caller or the object asks for it. The returned
    // true means the script was handed over; how many fields it filled comes through done.
    m_browser->RunIsolatedScript(fillScript(skipCredit || m_skipCredit), countCallback(std::move(done)));
    return true;
}

// Replaces each outermost Flash element, in the page and in the frames the script can reach, with
// a box of the same size but at least 60 by 20 pixels: a 10 by 300 element gets a 60 by 300 box. A
// real click on the box goes to the placeholder address, which IsFlashPlaceholder recognises. The
// number of boxes comes through done.
bool WBCustomizer::DisableFlash(std::function<void(int)> done)
{
    if (!m_browser)
        return false;
    m_browser->RunIsolatedScript(scriptWithData(kFlashScript, FlashPlaceholderUrl()), countCallback(std::move(done)));
    return true;
}

QString WBCustomizer::FlashPlaceholderUrl()
{
    // An address of the reserved .invalid domain: it can never load anything,
    // and (unlike about: addresses) its navigation is put to the control first.
    return QStringLiteral("http://tesvaran.invalid/flash-") + flashToken() + QStringLiteral("-ENABLEFLASH");
}

bool WBCustomizer::IsFlashPlaceholder(const QString& url)
{
    // Both addresses take the same way through QUrl, so a mere difference in encoding does not
    // matter.
    const QByteArray given = QUrl(url).toString(QUrl::FullyEncoded).toUtf8();
    const QByteArray ours = QUrl(FlashPlaceholderUrl()).toString(QUrl::FullyEncoded).toUtf8();
    const LibCrypto::Functions* lib = LibCrypto::Get();
    // CRYPTO_memcmp takes equally long inputs, so the sizes are compared first; its running time
    // does not depend on where the bytes differ. Without the library no address counts as the
    // placeholder.
    return lib && given.size() == ours.size()
           && lib->CRYPTO_memcmp(given.constData(), ours.constData(), size_t(ours.size())) == 0;
}

// 0 stands for "no browser"; SetZoom accepts no such value.
int16_t WBCustomizer::Zoom() const { return m_browser ? int16_t(m_browser->PageZoom()) : 0; }

bool WBCustomizer::SetZoom(int16_t percent)
{
    if (!m_browser || percent <= 0)
        return false;
    m_browser->SetPageZoom(percent);
    return true;
}

bool WBCustomizer::UserInitiated() const { return m_browser && m_browser->NewWindowUserInitiated(); }

void WBCustomizer::SetUserInitiated(bool value)
{
    if (m_browser)
        m_browser->SetNewWindowUserInitiated(value);
}

// --- travel log ------------------------------------------------------------------------

int WBCustomizer::BackCount() const { return m_browser ? int(m_browser->TravelLog(true).size()) : 0; }

int WBCustomizer::ForwardCount() const { return m_browser ? int(m_browser->TravelLog(false).size()) : 0; }

bool WBCustomizer::GetHistoryElement(bool isBack, int index, QString& title, QString& url) const
{
    if (!m_browser)
        return false;
    const QList<TravelEntry> log = m_browser->TravelLog(isBack);
    // Counts from 1, unlike GetHistoryItem: with three entries, 1 to 3 are valid and 1 reads
    // log[0]. On false, title and url are left as they were.
    if (index < 1 || index > log.size())
        return false;
    title = log[index - 1].title;
    url = log[index - 1].url.toString();
    return true;
}

// --- visited addresses -------------------------------------------------------------------

bool WBCustomizer::LoadHistory(const QDateTime& now)
{
    // All ages are measured against the one time passed in, so they agree with each other however
    // long the caller takes to read the items.
    const auto snapshot = UrlHistoryStore::Snapshot(UrlHistoryStore::kMaxSnapshot, now);
    // A failed read leaves an empty list, not the previous one. The return value tells it apart
    // from a history that is really empty.
    m_history = snapshot.value_or(QList<UrlHistoryStore::Entry>());
    return snapshot.has_value();
}

bool WBCustomizer::GetHistoryItem(int16_t index, QString& title, QString& url, double& ageDays) const
{
    // Counts from 0 in the snapshot taken by LoadHistory, so visits recorded since then do not
    // shift the items. A full snapshot of 32767 entries ends at index 32766, which still fits
    // int16_t.
    if (index < 0 || index >= m_history.size())
        return false;
    const UrlHistoryStore::Entry& e = m_history[index];
    title = e.title;
    url = e.url;
    ageDays = e.ageDays;
    return true;
}

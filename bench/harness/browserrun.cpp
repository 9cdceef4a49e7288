/*
 * Drives one program through start, further pages and stop, hiding that the browser and the
 * baseline are told about pages in different ways. start() must come first: it prepares the home
 * that open() reuses. For the baseline, m_opened numbers the pages asked for, and open() matches
 * that number against the answer lines.
 */
#include "browserrun.h"

#include "benchutil.h"

#include "support/launcher.h"

#include <QFileInfo>

BrowserRun::BrowserRun(Program program, BeaconSite& site, const QString& browserPath)
    : m_program(program), m_site(site), m_browserPath(browserPath.isEmpty() ? TestSupport::programPath() : browserPath)
{
}

BrowserRun::~BrowserRun() { stop(); }

QString BrowserRun::name(Program program)
{
    return program == Program::Browser ? QStringLiteral("tesvaran") : QStringLiteral("tesvaran_baseline");
}

bool BrowserRun::start(const BenchHome::Settings& settings, const QStringList& arguments, int timeoutMs)
{
    if (!m_home.isValid() || !m_home.prepare(settings))
        return false;
    if (m_program == Program::Baseline) {
        // Pages given on the command line take the first numbers: after a start with one page, the
        // first open() waits for the second "opened " line.
        m_opened = int(arguments.size());
        return m_process.start(QStringLiteral(TESVARAN_BASELINE), arguments, m_home.environment(), true);
    }
    if (!m_process.start(m_browserPath, arguments, m_home.environment()))
        return false;
    const QString socket = m_home.handOverSocket(m_process.pid());
    // A program that dies also ends the wait, so the running check afterwards tells that apart
    // from the socket's appearance.
    return Bench::waitUntil([&] { return QFileInfo::exists(socket) || !m_process.isRunning(); }, timeoutMs)
           && m_process.isRunning();
}

std::optional<BrowserRun::Opened> BrowserRun::open(const QUrl& page, int timeoutMs)
{
    if (m_program == Program::Baseline) {
        const QString opened = QStringLiteral("opened ");
        // The number goes up even if the wait then fails, so a late answer is not taken for the
        // next page's.
        const int expected = ++m_opened;
        const qint64 told = Bench::nowNs();
        m_process.writeLine(page.toString());
        Bench::waitUntil([&] { return m_process.linesStartingWith(opened) >= expected; }, timeoutMs);
        const auto taken = m_process.lineArrivedNs(opened, expected);
        return taken ? std::optional<Opened>(Opened{told, *taken}) : std::nullopt;
    }
    StartedProgram later;
    if (!later.start(m_browserPath, {page.toString()}, m_home.environment()))
        return std::nullopt;
    const bool ended = later.waitFinished(timeoutMs) && later.finishedNs();
    const Opened opened{later.startedNs(), later.finishedNs().value_or(0)};
    later.stop();
    return ended ? std::optional<Opened>(opened) : std::nullopt;
}

bool BrowserRun::startWithPage(const QString& id, int timeoutMs)
{
    // The home page gets an id of its own, so its beacon can't pass for that of the page waited
    // for. The timeout applies to each of the two waits, not to their sum.
    return start(BenchHome::laterRun(m_site.page(m_site.nextId(QStringLiteral("home")))), {m_site.page(id).toString()},
                 timeoutMs)
           && m_site.waitLoaded({id}, timeoutMs);
}

std::optional<qint64> BrowserRun::openEach(const QStringList& ids, int timeoutMs)
{
    std::optional<qint64> first;
    for (const QString& id : ids) {
        const auto opened = open(m_site.page(id), timeoutMs);
        if (!opened)
            return std::nullopt;
        if (!first)
            first = opened->toldNs;
    }
    return first;
}

void BrowserRun::stop() { m_process.stop(); }

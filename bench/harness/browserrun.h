#pragma once
// One running browser or baseline in its own fresh home, brought up with a first
// page and then given more pages one after another: the browser through later
// starts (the hand-over), the baseline through lines on its standard input. Both
// return when the program has taken the page (the hand-over is acknowledged,
// the baseline has answered "opened"); loading is watched on the BeaconSite.
#include "beaconsite.h"
#include "benchhome.h"
#include "startedprogram.h"

#include <QString>
#include <QStringList>

#include <optional>

class BrowserRun
{
public:
    enum class Program { Browser, Baseline };

    // browserPath: another build of the browser's launcher to run instead of
    // this build's (empty: this build's).
    BrowserRun(Program program, BeaconSite& site, const QString& browserPath = {});
    ~BrowserRun();

    static QString name(Program program);

    // Prepares the home with the settings and starts the program with the
    // arguments; for the browser, waits until its frame takes hand-overs.
    bool start(const BenchHome::Settings& settings, const QStringList& arguments, int timeoutMs);
    struct Opened {
        qint64 toldNs = 0;  // the later start was started / the line was written
        qint64 takenNs = 0; // the later start ended / the "opened" line arrived
    };
    // Opens one page in the running program (bounded); empty when it was not taken.
    std::optional<Opened> open(const QUrl& page, int timeoutMs);

    // The usual start: a later run's settings, the page of the id on the command
    // line, and a wait until it has loaded (bounded).
    bool startWithPage(const QString& id, int timeoutMs);
    // Opens the ids' pages one after another, each once the previous one was
    // taken; the time the first was told, empty when one was not taken.
    std::optional<qint64> openEach(const QStringList& ids, int timeoutMs);
    void stop();

    const StartedProgram& process() const { return m_process; }
    // The environment the program runs in (its own home); a later start in it
    // hands over to this run.
    QProcessEnvironment environment() const { return m_home.environment(); }
    qint64 pid() const { return m_process.pid(); }

private:
    Program m_program;
    BeaconSite& m_site;
    QString m_browserPath;
    BenchHome m_home;
    StartedProgram m_process;
    int m_opened = 0;
};

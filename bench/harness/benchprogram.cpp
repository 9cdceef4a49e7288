/*
 * Prepares the test environment before the application object exists, and turns a failed server
 * start into one not-measured line.
 */
#include "benchprogram.h"

#include "benchutil.h"

#include "support/testhome.h"

BenchProgram::Home::Home() { TestSupport::prepareEnvironment(); }

BenchProgram::BenchProgram(int& argc, char** argv) : m_app(argc, argv) {}

bool BenchProgram::startSite(const QString& figure)
{
    if (m_site.start())
        return true;
    Bench::reportNotMeasured(figure, QStringLiteral("the local server did not start"));
    return false;
}

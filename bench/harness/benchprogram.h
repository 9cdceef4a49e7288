#pragma once
// What every benchmark program starts with, in this order: its own temporary
// home (before any application object), the application, and the local site.
#include "beaconsite.h"

#include <QCoreApplication>
#include <QString>

class BenchProgram
{
public:
    BenchProgram(int& argc, char** argv);

    // Starts the site; false, with the figure reported as not measured, when the
    // local server did not start.
    bool startSite(const QString& figure);
    BeaconSite& site() { return m_site; }

private:
    struct Home {
        Home();
    };
    Home m_home;
    QCoreApplication m_app;
    BeaconSite m_site;
};

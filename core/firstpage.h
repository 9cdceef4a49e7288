#pragma once
// What the frame opens when it has loaded.
#include <QString>

namespace FirstPage {

enum class Kind { QuickTour, CommandLine, Home1, LoadAllDocuments, AskLoad, Nothing };

struct Plan {
    Kind kind = Kind::Nothing;
    QString target; // the address for QuickTour and CommandLine
    // For a command line: what is done first with the saved pages
    // (LoadAllDocuments, AskLoad or Nothing), so that the session survives and
    // the address, opened last, is the active tab.
    Kind restore = Kind::Nothing;
};

// firstTime: the "FirstTime" setting; commandLine: as given, before the quote
// rule; documentCount: the "DocumentCount" setting.
Plan Decide(bool firstTime, const QString& commandLine, bool saveDocumentOnExit, int loadAction, int documentCount);

} // namespace FirstPage

#pragma once
// What the frame opens when it has loaded.
#include <QString>

namespace FirstPage {

enum class Kind { QuickTour, CommandLine, Home1, LoadAllDocuments, AskLoad, Nothing };

struct Plan {
    Kind kind = Kind::Nothing;
    QString target; // the address for QuickTour and CommandLine
};

// firstTime: the "FirstTime" setting; commandLine: as given, before the quote
// rule; documentCount: the "DocumentCount" setting.
Plan Decide(bool firstTime, const QString& commandLine, bool saveDocumentOnExit, int loadAction, int documentCount);

} // namespace FirstPage

/*
 * Chooses what opens at start by a fixed order of precedence: first start, command line, home
 * page, saved pages.
 */
#include "firstpage.h"

#include "core/maincode.h"
#include "core/settingskeys.h"

#include <QDir>

namespace FirstPage {

Plan Decide(bool firstTime, const QString& commandLine, bool saveDocumentOnExit, int loadAction, int documentCount)
{
    // The very first start shows the quick tour, whatever the command line says.
    if (firstTime)
        return {Kind::QuickTour, SettingsKeys::QuickTourPage()};
    // Worked out before the command line is looked at, because that plan carries it as restore.
    // With loadAction 2 and documentCount 0 it stays Nothing: there are no pages to ask about.
    Kind saved = Kind::Nothing;
    if (saveDocumentOnExit && loadAction == 1)
        saved = Kind::LoadAllDocuments;
    else if (saveDocumentOnExit && loadAction == 2 && documentCount > 0)
        saved = Kind::AskLoad;
    if (!commandLine.isEmpty())
        return {Kind::CommandLine,
                MainCode::AbsoluteCommandTarget(MainCode::StripCommandQuotes(commandLine), QDir::currentPath()), saved};
    if (!saveDocumentOnExit)
        return {Kind::Home1, QString()};
    return {saved, QString()};
}

} // namespace FirstPage

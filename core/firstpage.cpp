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
    if (!commandLine.isEmpty())
        return {Kind::CommandLine, MainCode::AbsoluteCommandTarget(MainCode::StripCommandQuotes(commandLine),
                                                                  QDir::currentPath())};
    if (!saveDocumentOnExit)
        return {Kind::Home1, QString()};
    if (loadAction == 1)
        return {Kind::LoadAllDocuments, QString()};
    if (loadAction == 2 && documentCount > 0)
        return {Kind::AskLoad, QString()};
    return {};
}

} // namespace FirstPage
